// One set-point editor page (the temperature's or the work time's): shows the edit block as the
// controller loaded it, steps it with the arrows and the scroll bar, and stores it. The page's
// controls are enabled only while its edit is ready; until then the value shown is the set point
// as polled, and a note under the arrows says why the page waits, or why it gave up.
// Keys anywhere on the page step the value as the arrows and the scroll bar do: Up and Right
// one step up, Down and Left one down, Page Up and Page Down ten steps, Home the lowest value
// and End the highest, always within the limits.
#pragma once

#include <QObject>
#include <QString>

#include "SetPointEdit.h"

class QEvent;
class QLabel;
class QScrollBar;
class QWidget;
class TPictureButton;

class TSetPointPage : public QObject {
  Q_OBJECT
 public:
  struct TControls {
    TPictureButton* Up;
    TPictureButton* Down;
    TPictureButton* Write;
    QScrollBar* Bar;
    QLabel* Value;
    QLabel* Max;
    QLabel* Min;
    QLabel* Note;
    QWidget* Page;  // the page the controls lie on
  };

  // Steps of Page Up and Page Down.
  static constexpr int PAGE_STEPS = 10;

  TSetPointPage(TSetPoint which, const TControls& controls, TSetPointEdit& edit,
                QObject* parent = nullptr);

  TSetPoint Which() const { return FWhich; }

  // Follows the edit's state: the controls enabled exactly while the edit of this page is ready,
  // the note, and, while this page's edit waits, the polled set point as its value.
  void ShowState();
  // Shows the edit block from the register image once it is settled; the polled set point before.
  void Show();
  // Up (tags 1, 11) or down (tags 2, 12) by the block's step.
  void Step(int tag);
  // The user moved the scroll bar.
  void BarChanged();
  // "Zapisz".
  void Store();

  // A key pressed on the page: true when it is one of the value's keys (taken also while the
  // edit is not ready, when it changes nothing).
  bool Key(int key);

  // What the note says in each state of the edit (empty: nothing to say).
  QString NoteText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveTo(int value);
  QString ValueText(int value) const;
  void ShowKnown();

  TSetPoint FWhich;
  TControls FControls;
  TSetPointEdit& FEdit;
};
