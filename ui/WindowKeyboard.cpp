/*
 * Sets up keyboard access for the main window. The constructor chains FOrder into the Tab order
 * and gives the scroll bars Tab focus. It filters key presses on four push buttons so that Enter
 * clicks them, and creates one window-wide shortcut per navigation button. OpenPage clicks the
 * button first and then gives focus to the first control of FOrder that lies on the shown page.
 */
#include "WindowKeyboard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "PictureButton.h"
#include "ui_MainWindow.h"

// The window is the parent, so the filter object and its shortcuts are destroyed with the window.
TWindowKeyboard::TWindowKeyboard(Ui::TMainWindow& ui, QWidget* window) : QObject(window) {
  // The main page reads in two columns: the information (before the first reply, the way to the
  // connection page) and the plan with the heating type on the left, the devices from the top on
  // the right.
  FOrder = {ui.BtFirstStart,    ui.BtPlan,         ui.BtPlanCancel,        ui.BtSaunaMode,
            ui.BtAromaSS,       ui.BtVentSS,       ui.BtLight2SS,          ui.BtLight1SS,
            ui.BtHeaterSS,      ui.BtSetTempUp,    ui.BtSetTempDn,         ui.BtSetTempWrite,
            ui.ScBarSetTemp,    ui.BtSetTimeUp,    ui.BtSetTimeDn,         ui.BtSetTimeWrite,
            ui.ScBarSetTime,    ui.BtPlanCurve,    ui.EditTCP_IPNum,       ui.EditTCP_PortNum,
            ui.CheckBoxIPConst, ui.CheckBoxIPAuto, ui.CheckBoxConnectAuto, ui.BtWiFiConnect,
            ui.BtSelTabMain,    ui.BtSelTabTemp,   ui.BtSelTabTime,        ui.BtSelTabParam,
            ui.BtSelTabSettings};
  // The scroll bars are stepped by the keys of their pages; Tab reaches them like the rest.
  ui.ScBarSetTemp->setFocusPolicy(Qt::TabFocus);
  ui.ScBarSetTime->setFocusPolicy(Qt::TabFocus);
  // Each adjacent pair is linked, so Tab runs from the first entry to the last in list order.
  for (qsizetype i = 1; i < FOrder.size(); ++i)
    QWidget::setTabOrder(FOrder[i - 1], FOrder[i]);
  // Only QPushButtons are filtered here, which is what the cast in eventFilter depends on.
  for (QPushButton* button : {ui.BtFirstStart, ui.BtPlan, ui.BtPlanCancel, ui.BtPlanCurve})
    button->installEventFilter(this);

  const QList<std::pair<TPictureButton*, QWidget*>> pages = {{ui.BtSelTabMain, ui.TabPanel},
                                                             {ui.BtSelTabTemp, ui.TabSetTemp},
                                                             {ui.BtSelTabTime, ui.TabSetTime},
                                                             {ui.BtSelTabParam, ui.TabSetSauna},
                                                             {ui.BtSelTabSettings, ui.TabConfig}};
  // Place 0 to 4 maps to Ctrl+1 to Ctrl+5, following the list's order of the navigation bar.
  for (int place = 0; place < pages.size(); ++place) {
    TPictureButton* button = pages[place].first;
    QWidget* page = pages[place].second;
    const QKeySequence key = PageKey(place);
    auto* shortcut = new QShortcut(key, window);
    // A window shortcut fires wherever focus is in the window, not only on the navigation bar.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this,
            [this, button, page] { OpenPage(button, page); });
    // The tooltip keeps its text and gains the key in the platform's notation: place 3 adds
    // "(Ctrl+4)" on most platforms.
    button->setToolTip(
        QStringLiteral("%1 (%2)").arg(button->toolTip(), key.toString(QKeySequence::NativeText)));
  }
}

QKeySequence TWindowKeyboard::PageKey(int place) {
  // Qt's digit key codes are consecutive, so Key_1 plus place gives the digit place+1.
  return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place));
}

bool TWindowKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only a plain Return or Enter that is not auto-repeated counts; the keypad modifier is ignored
  // because the keypad's Enter carries it.
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
      (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  // The click is made here and the event consumed, so the button does not also handle the key
  // itself.
  static_cast<QPushButton*>(watched)->click();
  return true;
}

void TWindowKeyboard::OpenPage(TPictureButton* button, QWidget* page) {
  // Clicking first shows the page, so the visibility test below sees the controls on the page just
  // opened.
  button->click();
  // Walking FOrder picks the first eligible control in Tab order.
  for (QWidget* w : FOrder) {
    if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
      w->setFocus(Qt::ShortcutFocusReason);
      return;
    }
  }
  page->setFocus(Qt::ShortcutFocusReason);
}
