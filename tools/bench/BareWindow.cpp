// The yardstick of the benchmark: a bare Qt widgets window of the program's size, with the
// same measuring hooks and nothing else.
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
  app.Run(&window, settle, seconds);
  window.show();
  return app.exec();
}
