// The demo's mark on the window, apart from the demo itself, which the program without a window
// runs too.
#include <QCoreApplication>

#include "TepoDemo.h"
#include "UTepoSauna.h"

void TTepoDemo::MarkWindow(TTepoMainNavigation& window) {
  window.setWindowTitle(QCoreApplication::translate("TTepoDemo", "%1 – pokaz na symulatorze")
                            .arg(window.windowTitle()));
  window.LabDemo->setText(QCoreApplication::translate("TTepoDemo", "POKAZ: symulowana sauna"));
}
