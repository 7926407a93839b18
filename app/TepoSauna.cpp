// TepoSauna: remote control of a sauna controller. Brings up the application with its one
// window and runs the event loop until the window closes.
#include <QApplication>
#include <QIcon>

#include "CloseOnSignal.h"
#include "UTepoSauna.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TepoSauna"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));

  TTepoMainNavigation window;
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  CloseOnTerminationSignals(&window);
  return app.exec();
}
