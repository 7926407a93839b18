// The demo's mark on the window, apart from the demo itself, which the program without a window
// runs too.
#include <QCoreApplication>

#include "MainWindow.h"
#include "TepoDemo.h"

void TTepoDemo::MarkWindow(TMainWindow& window) {
  window.setWindowTitle(QCoreApplication::translate("TTepoDemo", "%1 – pokaz na symulatorze")
                            .arg(window.windowTitle()));
  window.ShowDemoMark(QCoreApplication::translate("TTepoDemo", "POKAZ: symulowana sauna"));
}
