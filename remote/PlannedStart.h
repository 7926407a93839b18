// The planned heat-up carried out: waits for the start as the room and the set temperature
// change, switches the heater on at the start, safely, and follows it until the sauna is ready.
// Driven by the remote's reports and fresh readings of the heater's coil, timed by the sauna's
// clock (TSaunaRemote::SaunaNow, the clock the heat-ups are learned by), save the wait for the
// coil to confirm the command, which is the link's (LinkNow); it never waits and has no timer of
// its own.
//
// The rules, in the order a plan meets them:
//
// - Waiting: every fresh reading re-plans from the room and set temperature now (and the work
//   time). A start that moves to the past starts at once if the chosen time can still be met,
//   else the plan is held and the user told how late it will be. A refusal (the work time set
//   to 0) is told, and the plan goes on once the reason is gone; at the start it holds it. The
//   heater seen on (switched on by hand) ends the plan: the sauna is heating anyway.
// - Starting: from the start time on, with live readings only, the next fresh reading of the
//   heater's coil decides: on, nothing is sent and the plan ends; off, the heater command goes
//   out (the controller toggles the heater, so never when it is on). Without live readings it
//   keeps trying until RETRY_MINUTES after the start, but never later than the chosen time
//   less the quickest learned heat-up; then the start is missed and nothing is sent.
// - Switching: the command goes out once per plan. It is sent anew only if it was given up
//   before the port took it (nothing went out). The coil must read on within CONFIRM_MS; else
//   the heater did not turn on (the controller's remote standby not armed, the controller
//   refusing, or the link lost before it could be seen, when no live readings came).
// - Heating: the temperature must rise RISE_DEGREES within RISE_MINUTES, else the user is
//   alerted once; the plan ends when the sauna is ready or the heater goes off.
//
// The plan is kept in a TPlanStore when one is given: a plan whose start passed while the app
// was not running comes back missed and is never started by itself.
#pragma once

#include <QDateTime>
#include <QObject>

#include "HeatPlan.h"
#include "PlanStore.h"
#include "SaunaRemote.h"

// Where a plan stands.
enum TPlanStage : quint8 {
  STAGE_NONE = 0,       // no plan
  STAGE_WAITING = 1,    // planned; re-planned until the start
  STAGE_STARTING = 2,   // the start has come: waiting for live readings and a fresh coil reading
  STAGE_SWITCHING = 3,  // the heater command is out: waiting for the coil to read on
  STAGE_HEATING = 4,    // the heater is on for the plan
  // Waiting for the user (StartNow or Cancel); nothing is sent by itself:
  STAGE_HELD = 5,    // the plan cannot be carried out as it stands (Current().Status tells why)
  STAGE_MISSED = 6,  // the start passed without live readings, or while the app was not running
  STAGE_FAILED = 7,  // the heater command went out, but the heater did not turn on
};

// What the user is to be told: one signal per event.
enum TPlanReport : quint8 {
  REPORT_PLANNED = 0,              // a plan is kept
  REPORT_REPLANNED = 1,            // its start (or heating end) moved
  REPORT_REFUSED = 2,              // a re-plan is refused (Current().Status): no start while so
  REPORT_TOO_LATE = 3,             // the chosen time cannot be met: Current().LateMinutes; held
  REPORT_LINK_DOWN = 4,            // at the start the readings are not live: still trying
  REPORT_MISSED = 5,               // ... until too late: nothing was sent
  REPORT_MISSED_WHILE_CLOSED = 6,  // the start passed while the app was not running
  REPORT_ALREADY_ON = 7,           // at the start the heater read on: nothing sent, the plan ends
  REPORT_SWITCHED_BY_HAND = 8,     // the heater went on before the start: the plan ends
  REPORT_STARTED = 9,              // the heater went on for the plan
  REPORT_NOT_SWITCHED = 10,        // the controller answered, but the heater stayed off
  REPORT_UNCONFIRMED = 11,         // sent, but the link was lost before the coil could read on
  REPORT_NOT_RISING = 12,          // no rise of RISE_DEGREES within RISE_MINUTES of the start
  REPORT_READY = 13,               // the sauna has reached its set temperature: the plan is done
  REPORT_HEATER_OFF = 14,          // the heater went off after the start (by hand, the work time)
  REPORT_CANCELLED = 15,           // the user removed the plan
};

// What became of "switch the heater off" on cancelling a started plan.
enum TSwitchOff : quint8 {
  SWITCH_OFF_QUEUED = 0,       // the heater read on: its command goes out
  SWITCH_OFF_ALREADY_OFF = 1,  // the heater reads off: nothing sent
  SWITCH_OFF_OFFLINE = 2,      // the readings are not live: nothing sent (the state is not known)
  SWITCH_OFF_BUSY = 3,         // a heater command is pending, or the slot table is full
};

class TPlannedStart : public QObject {
  Q_OBJECT
 public:
  static constexpr int RETRY_MINUTES = 10;
  static constexpr int CONFIRM_MS = 30000;
  static constexpr double RISE_DEGREES = 2;
  static constexpr int RISE_MINUTES = 10;

  // `store`: where the plan and the safety notice's confirmation are kept (null: nowhere); read
  // by Resume.
  explicit TPlannedStart(TSaunaRemote& remote, TPlanStore* store = nullptr,
                         QObject* parent = nullptr);

  // Reads the store at the sauna clock's now and takes up its plan: pending, it waits again;
  // started, it follows the heat-up (sending nothing); missed, it tells so and waits for the user.
  TPlanStore::TStatus Resume();

  TPlanStage Stage() const { return FStage; }
  // The plan as last worked out (invalid ReadyAt: none).
  const THeatPlan& Current() const { return FPlan; }

  // The remote start's safety notice: confirmed once, remembered in the store.
  bool SafetyConfirmed() const { return FSafetyConfirmed; }
  void SetSafetyConfirmed(bool confirmed);

  // The plan for a sauna ready at `readyAt` from the readings now, without keeping it.
  THeatPlan Preview(const QDateTime& readyAt) const;
  // Makes and keeps it when it can be carried out (PLAN_OK: waits; PLAN_START_NOW: starting at
  // once); any other answer keeps nothing. Needs the safety notice confirmed, live readings and
  // the heater off; replaces a plan not started yet.
  THeatPlan Plan(const QDateTime& readyAt);
  // Starts at once for a sauna ready at `readyAt` (invalid: the kept plan's time), however late:
  // the user's answer to "too late" or "missed". Keeps trying RETRY_MINUTES without live readings.
  // False when the safety notice is not confirmed, there is no time, the work time is 0, or the
  // heater is on or being switched on.
  bool StartNow(const QDateTime& readyAt = {});
  // Removes the plan; a heater the plan switched on stays as it is.
  void Cancel();
  // Removes the plan and switches the heater off if it reads on now (the command toggles).
  TSwitchOff CancelAndSwitchOff();

 signals:
  void stageChanged(TPlanStage stage);
  // Current() has changed: its status, start, heating end or minutes late.
  void planChanged();
  void reported(TPlanReport report);

 private:
  THeatPlan Compute(const QDateTime& readyAt, const QDateTime& now) const;
  void OnReport();
  void OnHeaterRead(bool on);
  void OnCommandFailed(int command, TCommandFailure why);
  void OnReady();
  void Replan(const QDateTime& now);
  void Keep(const THeatPlan& plan);
  void EnterStarting(const QDateTime& now, bool byUser);
  void TrySend(const QDateTime& now);
  void Started(const QDateTime& now);
  void CheckRise(const QDateTime& now);
  void SetStage(TPlanStage stage, TStoredPlanState stored);
  void End(TPlanReport report);
  void Persist(TStoredPlanState state);
  bool HeaterBusy() const;

  TSaunaRemote& FRemote;
  TPlanStore* FStore;
  bool FSafetyConfirmed = false;
  TPlanStage FStage = STAGE_NONE;
  THeatPlan FPlan;
  double FSetTemp = 0;  // the set temperature the plan was last worked out for
  QDateTime FDeadline;  // starting: the last moment to switch on
  bool FLinkDownTold = false;
  bool FCommandOut = false;  // the heater command of this plan has been queued
  QDateTime FSentAt;         // by the sauna's clock
  QDateTime FSentOnLink;     // the same moment by the link's clock
  QDateTime FHeaterOnAt;     // heating: when the coil read on
  double FStartTemp = 0;     // ... and the temperature when the command went out
  bool FRiseDone = false;    // the rise has been seen, or told missing
};
