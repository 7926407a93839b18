/*
 * Gives picture buttons their own accessibility interface. Install() registers a factory once, and
 * the factory hands Qt a TPictureButtonAccessible for each TPictureButton. That interface reads
 * its role, state, name and actions from the button's getters. Switch() and SwitchedOn() decide
 * the role and the checked state. The press or toggle action clicks the button only while it is
 * enabled, and that action's key binding is the button's shortcut when it has one.
 */
#include "PictureButtonAccessible.h"

#include "PictureButton.h"

namespace {

QAccessibleInterface* PictureButtonFactory(const QString& className, QObject* object) {
  // Qt passes the object's class name to each factory. Any other class gets nullptr here, so Qt
  // goes on to its other factories.
  if (className != QLatin1String("TPictureButton")) return nullptr;
  // The cast also yields null for an object that is not really a TPictureButton, and such an
  // object then gets no interface from this factory.
  auto* button = qobject_cast<TPictureButton*>(object);
  return button ? new TPictureButtonAccessible(button) : nullptr;
}

}  // namespace

TPictureButtonAccessible::TPictureButtonAccessible(TPictureButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {
  // Objects connected to clicked(bool) are reported to assistive technology as controlled by this
  // button.
  addControllingSignal(QStringLiteral("clicked(bool)"));
}

// A device's switch is checkable, and Qt gives checkable buttons the check box's role, the one
// screen readers say the checked state of.
QAccessible::Role TPictureButtonAccessible::role() const {
  return Button()->Switch() ? QAccessible::CheckBox : QAccessible::Button;
}

void TPictureButtonAccessible::Install() {
  // A function-local static is initialised once, so installFactory runs on the first Install()
  // call only.
  static const bool installed = [] {
    QAccessible::installFactory(PictureButtonFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

TPictureButton* TPictureButtonAccessible::Button() const {
  // The cast holds because the constructor takes only a TPictureButton, and the factory builds
  // this interface for nothing else.
  return static_cast<TPictureButton*>(widget());
}

QAccessible::State TPictureButtonAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  const TPictureButton* button = Button();
  // Pressed follows isDown(), so a press by mouse, Space or Enter is reported while it is held.
  s.pressed = button->isDown();
  if (button->Switch()) {
    s.checkable = true;
    s.checked = button->SwitchedOn();
  }
  return s;
}

QString TPictureButtonAccessible::text(QAccessible::Text t) const {
  // The button's own text is never drawn: only its accessible name names it.
  if (t == QAccessible::Name) return widget()->accessibleName();
  return QAccessibleWidget::text(t);
}

QStringList TPictureButtonAccessible::actionNames() const {
  QStringList names;
  // An enabled button lists one action first: toggle for a switch, press for any other button. A
  // disabled one lists only the base class's actions.
  if (widget()->isEnabled()) names << (Button()->Switch() ? toggleAction() : pressAction());
  return names + QAccessibleWidget::actionNames();
}

void TPictureButtonAccessible::doAction(const QString& actionName) {
  // While disabled, every action is ignored, the base class's ones included.
  if (!widget()->isEnabled()) return;
  if (actionName == pressAction() || actionName == toggleAction())
    Button()->click();
  else
    QAccessibleWidget::doAction(actionName);
}

QStringList TPictureButtonAccessible::keyBindingsForAction(const QString& actionName) const {
  if (actionName == pressAction() || actionName == toggleAction()) {
    const QKeySequence key = Button()->shortcut();
    // A button without a shortcut falls through to the base class's bindings.
    if (!key.isEmpty()) return {key.toString(QKeySequence::NativeText)};
  }
  return QAccessibleWidget::keyBindingsForAction(actionName);
}
