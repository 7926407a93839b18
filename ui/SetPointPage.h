// One set-point editor page (the temperature's or the work time's): shows the edit block as the
// controller loaded it, steps it with the arrows and the scroll bar, and stores it. The page's
// controls are enabled only while its edit is ready.
#pragma once

#include <QObject>

#include "SetPointEdit.h"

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
  };

  TSetPointPage(TSetPoint which, const TControls& controls, TSetPointEdit& edit,
                QObject* parent = nullptr);

  TSetPoint Which() const { return FWhich; }

  // Enables the controls exactly while the edit of this page is ready.
  void UpdateEnabled();
  // Shows the edit block from the register image.
  void Show();
  // Up (tags 1, 11) or down (tags 2, 12) by the block's step.
  void Step(int tag);
  // The user moved the scroll bar.
  void BarChanged();
  // "Zapisz".
  void Store();

 private:
  QString ValueText(int value) const;

  TSetPoint FWhich;
  TControls FControls;
  TSetPointEdit& FEdit;
};
