// The window as assistive technology (a screen reader) sees it: every control's accessible name
// in the window's language, the device buttons as switches checked while their lamp is lit, and
// the readings (temperature, set temperature, work time, controller, link, ready box) as text
// ("Temperatura 85 °C", "Czas pracy 00:30 z 02:00"). The readings follow the sauna's reports and
// the editors; a screen reader hears of a reading or a switch only when it really changes. The
// readings are worked out only while assistive technology listens (QAccessible::isActive(), then
// the platform's word through accessibilityActiveChanged), and all of them when it starts to:
// nobody else reads them, and the sauna reports several times a second. The names are given again
// when the language changes.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "SaunaState.h"

class QEvent;
class QWidget;
class TPictureButton;
class TSaunaRemote;
namespace Ui {
class TMainWindow;
}

class TWindowAccessibility : public QObject, public QAccessible::ActivationObserver {
  Q_OBJECT
 public:
  TWindowAccessibility(Ui::TMainWindow& ui, QWidget& window, TSaunaRemote& remote,
                       QObject* parent = nullptr);
  ~TWindowAccessibility() override;

  // Brings the readings and switches up to date while assistive technology listens; tells it of
  // what changed.
  void Refresh();

  // Assistive technology started or stopped listening.
  void accessibilityActiveChanged(bool active) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A control with a fixed name.
  struct TNamed {
    QWidget* widget;
    const char* name;  // untranslated
  };
  // A reading: its text is worked out anew on each refresh.
  struct TReading {
    QWidget* widget;
    std::function<QString()> text;
  };

  void ApplyNames();
  void MakeReadings();

  Ui::TMainWindow& FUi;
  QWidget& FWindow;
  TSaunaRemote& FRemote;
  std::vector<TNamed> FNamed;
  std::vector<TReading> FReadings;
  // The editors' scroll bars, described by the value as their page shows it (the bar's own
  // position is in steps, not in degrees or minutes).
  std::vector<TReading> FValueDescriptions;
  // The device buttons with the device each switches.
  std::vector<std::pair<TPictureButton*, bool TSaunaState::*>> FSwitches;
  bool FListened = QAccessible::isActive();
};
