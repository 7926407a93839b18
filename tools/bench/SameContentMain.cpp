// The benchmark's same-content window (SameContentWindow.h) with the measuring hooks: the
// yardstick for the program's start-up and memory.
#include <QFile>

#include "BenchProbe.h"
#include "SameContentWindow.h"

int main(int argc, char** argv) {
  TProbeApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const double seconds = args.value(args.indexOf(QStringLiteral("--seconds")) + 1).toDouble();
  const double settle = args.value(args.indexOf(QStringLiteral("--settle")) + 1).toDouble();
  TSameContentWindow window;
  app.Run(&window, settle, seconds);
  window.show();
  return app.exec();
}
