// The window's keyboard: the order Tab and Shift+Tab take through the controls (each page's in
// reading order, then the navigation bar; the controls of the pages not shown are passed over),
// and Ctrl+1 ... Ctrl+5 opening the pages in the navigation bar's order, as its buttons do. The
// page buttons' hints name their keys. Enter presses the window's push buttons as Space does
// (the picture buttons take both themselves).
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QEvent;
class QWidget;
class TPictureButton;
namespace Ui {
class TMainWindow;
}

class TWindowKeyboard : public QObject {
  Q_OBJECT
 public:
  TWindowKeyboard(Ui::TMainWindow& ui, QWidget* window);

  // The key of the navigation bar's button at the given place (0 to 4).
  static QKeySequence PageKey(int place);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The navigation button's page opened as a click on the button opens it; the keyboard's focus
  // goes to the page's first control that takes it, or, while none does, to the page itself.
  void OpenPage(TPictureButton* button, QWidget* page);

  QList<QWidget*> FOrder;  // every control the keyboard reaches, in the order Tab takes
};
