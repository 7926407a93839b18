#include "SetPointPage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include "DurationText.h"
#include "PictureButton.h"

TSetPointPage::TSetPointPage(TSetPoint which, const TControls& controls, TSetPointEdit& edit,
                             QObject* parent)
    : QObject(parent), FWhich(which), FControls(controls), FEdit(edit) {
  for (QWidget* w :
       {FControls.Page, static_cast<QWidget*>(FControls.Up), static_cast<QWidget*>(FControls.Down),
        static_cast<QWidget*>(FControls.Write), static_cast<QWidget*>(FControls.Bar)})
    w->installEventFilter(this);
}

void TSetPointPage::ShowState() {
  const bool ready = FEdit.ReadyFor(FWhich);
  for (QWidget* w : {static_cast<QWidget*>(FControls.Up), static_cast<QWidget*>(FControls.Down),
                     static_cast<QWidget*>(FControls.Write), static_cast<QWidget*>(FControls.Bar)})
    w->setEnabled(ready);
  FControls.Note->setText(NoteText());
  if (!ready && FEdit.Edited() == FWhich) ShowKnown();
  // While the controls were greyed out the page itself kept the keyboard's focus: it goes on to
  // the up arrow once they can be used.
  if (ready && FControls.Page->hasFocus()) FControls.Up->setFocus(Qt::OtherFocusReason);
}

// Without live readings nothing is said but that; a page whose edit is not the one under way
// says nothing.
QString TSetPointPage::NoteText() const {
  if (FEdit.Edited() != FWhich) return {};
  const TEditPhase phase = FEdit.Phase();
  if (phase == EDIT_IDLE) return {};
  if (!FEdit.Live()) return tr("Brak połączenia");
  switch (phase) {
    case EDIT_LOADING:
    case EDIT_READING:
      return tr("Odczyt…");
    case EDIT_NO_ANSWER:
      return tr("Sterownik nie odpowiada – otwórz edytor ponownie");
    case EDIT_UNSETTLED:
      return tr("Sterownik nie wczytał nastawy – otwórz edytor ponownie");
    default:
      return {};
  }
}

QString TSetPointPage::ValueText(int value) const {
  return FWhich == SET_POINT_TEMP ? QString::number(value / 10) : DurationText(value);
}

// The scroll bar is set with its signals blocked: only the user's own moves of it change
// REG 102 (a position set from here would cut 905 to 900, or replace the value just read with an
// end of the new range). Its positions are whole units of 10.
void TSetPointPage::Show() {
  if (!FEdit.ReadyFor(FWhich)) {
    ShowKnown();
    return;
  }
  const TEditBlock b = FEdit.Block();
  {
    const QSignalBlocker blocker(FControls.Bar);
    if (FWhich == SET_POINT_TEMP) {
      FControls.Bar->setMinimum(b.Min / 10);
      FControls.Bar->setMaximum(b.Max / 10);
    } else {
      FControls.Bar->setMaximum(b.Max / 10);
      FControls.Bar->setMinimum(b.Min / 10);
    }
    FControls.Bar->setValue(b.Value / 10);
  }
  FControls.Value->setText(ValueText(b.Value));
  FControls.Max->setText(ValueText(b.Max));
  FControls.Min->setText(ValueText(b.Min));
}

// The set point as polled, in place of a block not yet read or not yet settled (REG 102 is 0 or
// another value then); before the first poll the label keeps what it shows.
void TSetPointPage::ShowKnown() {
  if (const std::optional<int> known = FEdit.KnownSetPoint(FWhich))
    FControls.Value->setText(ValueText(*known));
}

void TSetPointPage::Step(int tag) {
  const int direction = (tag == 1 || tag == 11) ? 1 : (tag == 2 || tag == 12) ? -1 : 0;
  if (FEdit.Step(FWhich, direction)) Show();
}

bool TSetPointPage::Key(int key) {
  const TEditBlock b = FEdit.Block();
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
      if (FEdit.Step(FWhich, 1)) Show();
      return true;
    case Qt::Key_Down:
    case Qt::Key_Left:
      if (FEdit.Step(FWhich, -1)) Show();
      return true;
    case Qt::Key_PageUp:
      MoveTo(b.Value + PAGE_STEPS * b.Step);
      return true;
    case Qt::Key_PageDown:
      MoveTo(b.Value - PAGE_STEPS * b.Step);
      return true;
    case Qt::Key_Home:
      MoveTo(b.Min);
      return true;
    case Qt::Key_End:
      MoveTo(b.Max);
      return true;
    default:
      return false;
  }
}

void TSetPointPage::MoveTo(int value) {
  if (FEdit.SetValue(FWhich, value)) Show();
}

// The value's keys without Ctrl, Alt or Shift, on any of the page's controls or the page itself.
bool TSetPointPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  return Key(key->key());
}

// A lowest position below REG 103, when that is not a multiple of 10, gives REG 103.
void TSetPointPage::BarChanged() {
  if (FEdit.SetValue(FWhich, FControls.Bar->value() * 10)) Show();
}

// A ready edit refuses a store only when the slot table has no room for the value and its store
// command: nothing goes out then, and the note says so.
void TSetPointPage::Store() {
  if (FEdit.ReadyFor(FWhich) && !FEdit.Store(FWhich))
    FControls.Note->setText(tr("Zbyt wiele poleceń naraz – nastawa nie została zapisana"));
}
