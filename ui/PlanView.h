// The heat-up planned for a time, in the window: the plan box on the main page (its state at a
// glance, "Gotowa o…" and one-click cancel), the same on the curve page, the plan dialog, the
// remote start's safety notice asked once, and what the planned start reports, told in the
// window (the start, and what went wrong, also through the ready notifier). The plan itself is
// carried out by the sauna service's TPlannedStart, kept in its TPlanStore beside the heat-up
// history.
#pragma once

#include <QDateTime>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "PlanDialog.h"
#include "PlanStore.h"
#include "PlannedStart.h"

class QLabel;
class QPushButton;
class QWidget;
class TSaunaRemote;

class TPlanView : public QObject {
  Q_OBJECT
 public:
  using TNotify = std::function<void(const QString& title, const QString& text)>;

  // `planned`: the service's planned start, kept in `planFile`; `notify`: the ready notifier's way
  // to the desktop.
  // The plan's box on the main page and its line on the curve page.
  struct TControls {
    QLabel* State;           // the plan's state at a glance, "Brak planu" without one
    QPushButton* Plan;       // "Gotowa o…": opens the dialog
    QPushButton* Cancel;     // "Anuluj"
    QLabel* CurveState;      // the same state on the curve page
    QPushButton* CurvePlan;  // "Gotowa o…" there
  };

  TPlanView(const TControls& controls, QWidget* window, TSaunaRemote& remote,
            TPlannedStart& planned, const QString& planFile, TNotify notify,
            QObject* parent = nullptr);
  ~TPlanView() override;

  // Shows the plan the service took up from the last run (`status`: how the plan file read); a
  // damaged plan file is told.
  void ShowResumed(TPlanStore::TStatus status);

  TPlannedStart& Planned() { return FPlanned; }
  // A plan waits for its start or is being carried out: the program must keep running for it.
  bool Pending() const;
  // The plan has switched the heater on, or is switching it.
  bool Heating() const;
  // Removes the plan and switches the heater off (quitting while it heats); `done` is called
  // once the heater's fate is known, at once when nothing is on its way.
  void SwitchOffThen(std::function<void()> done);

  // The plan dialog (open while the user picks a time), and the last message opened.
  TPlanDialog* Dialog() const { return FDialog; }
  QMessageBox* Message() const { return FMessage; }

  // "Gotowa o…": opens the dialog. "Anuluj": removes the plan; one started by the app asks
  // whether to switch the heater off.
  void OpenDialog();
  void CancelClick();

 private:
  void ShowState();
  QString StateText() const;
  void PlanWithConfirmedSafety(const QDateTime& readyAt, bool shortWorkTimeAccepted = false);
  void OnReport(TPlanReport report);
  void OfferStartNow(const QString& text, const QString& info, const QDateTime& readyAt);
  void StartNow(const QDateTime& readyAt);
  void ToldSwitchOff(TSwitchOff result);
  QMessageBox* OpenMessage(int icon, const QString& text, const QString& info = {});
  static QString MissText(TMissReason why);
  static QString FateText(TPlanReport report);
  QDateTime Now() const;

  TControls FControls;
  QPointer<QWidget> FWindow;
  TSaunaRemote& FRemote;
  TPlannedStart& FPlanned;
  QString FPlanFile;
  TNotify FNotify;
  QPointer<TPlanDialog> FDialog;
  QPointer<QMessageBox> FMessage;
  QDateTime FReadyAt;  // the ready time of the plan last seen, for reports after its end
  std::function<void()> FAfterFate;  // quitting: what to do once the heater's fate is known
};
