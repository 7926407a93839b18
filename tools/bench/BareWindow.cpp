// The yardstick of the benchmark: a bare Qt widgets window of the program's size, with the
// same measuring hooks and nothing else.
#include <QTimer>
#include <QWidget>

#include "BenchProbe.h"

int main(int argc, char** argv) {
  TProbeApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const double seconds = args.value(args.indexOf(QStringLiteral("--seconds")) + 1).toDouble();
  const double settle = args.value(args.indexOf(QStringLiteral("--settle")) + 1).toDouble();
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setFixedSize(420, 884);
  // With --tick-ms, a timer of that interval that does nothing: the cost of waking up alone.
  QTimer tick;
  const int tickMs = args.value(args.indexOf(QStringLiteral("--tick-ms")) + 1).toInt();
  if (args.contains(QStringLiteral("--tick-ms")) && tickMs > 0) {
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(tickMs);
  }
  app.Run(&window, settle, seconds);
  window.show();
  return app.exec();
}
