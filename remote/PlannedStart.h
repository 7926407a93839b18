// The planned heat-up carried out: waits for the start as the room and the set temperature
// change, switches the heater on at the start, safely, and follows it until the sauna is ready.
// Driven by the remote's reports and fresh readings of the heater's coil, timed by the sauna's
// clock (TSaunaRemote::SaunaNow, the clock the heat-ups are learned by) for what the user chose,
// and by real elapsed time (SteadyMs) for how long it may try; the wait for the coil to confirm a
// command is the link's (LinkNow). It never waits and has no timer of its own.
//
// The rules, in the order a plan meets them:
//
// - Waiting: every fresh reading re-plans from the room and set temperature now (and the work
//   time). The shown start moves only by whole minutes, and only once the readings that moved it
//   have held for HOLD_MS, so a noisy sensor does not make it flicker; a start that moves to the
//   past starts at the next whole minute, never before the time shown. When the chosen time
//   cannot be met the plan is held and the user told how late it will be. A refusal (the work
//   time set to 0) is told, and the plan goes on once the reason is gone; at the start it holds
//   it. The heater seen on (switched on by hand) ends the plan: the sauna is heating anyway.
// - A step of the wall clock (more than CLOCK_STEP_MS against real elapsed time: a time server's
//   correction, a resume from suspend) re-plans at once; past the deadline it is a missed start.
// - Starting: from the start time on, the plan's one heater command goes out only through
//   CheckSend, judged at the moment it would be queued (see there). Without live readings it
//   keeps trying until RETRY_MINUTES of real time after the start, but never later than the
//   chosen time less the quickest learned heat-up; then the start is missed and nothing is sent.
//   A plan taken up from the store is first re-planned from live readings.
// - Switching: the command goes out once per plan. It is sent anew only if it was given up
//   before the port took it (nothing went out). The coil must read on within CONFIRM_MS; else
//   the heater did not turn on (the controller's remote standby not armed, the controller
//   refusing, or the link lost before it could be seen, when no live readings came).
// - Heating: the temperature must rise RISE_DEGREES within RISE_MINUTES, else the user is
//   alerted once; the plan ends when the sauna is ready or the heater goes off (told with its
//   likely cause).
// - Cancelling while the plan's command is on its way, or switching the heater off on cancel:
//   the plan is gone at once, and the heater's fate is told once the coil has answered.
//
// The plan is kept in a TPlanStore when one is given: a plan whose start passed while the app
// was not running comes back missed and is never started by itself; one kept without the safety
// notice confirmed is held.
#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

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
  // Cancelled while a heater command was on its way: the plan is gone; waiting for the coil to
  // answer, to tell (and, as chosen, make) the heater's fate.
  STAGE_CANCELLING = 8,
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
  REPORT_HEATER_OFF = 14,          // the heater went off after the start: HeaterOffCause()
  REPORT_CANCELLED = 15,           // the user removed the plan
  // The heater's fate after a cancel that had to wait for the coil (STAGE_CANCELLING):
  REPORT_FATE_OFF = 16,           // the heater reads off (the plan's command did not switch it)
  REPORT_FATE_LEFT_ON = 17,       // it reads on and stays on, as the user chose
  REPORT_FATE_SWITCHED_OFF = 18,  // it was switched off, as the user chose, and reads off
  REPORT_FATE_STILL_ON = 19,      // switching it off did not work: it still reads on
  REPORT_FATE_UNKNOWN = 20,       // no reading came to tell (the link is down): check the sauna
};

// Why a start was missed (REPORT_MISSED).
enum TMissReason : quint8 {
  MISS_NO_LINK = 0,     // the readings were not live
  MISS_NO_READING = 1,  // live, but no fresh reading of the heater's coil came
  MISS_CLOCK_STEP = 2,  // the wall clock stepped past the deadline
  MISS_OTHER_COPY = 3,  // this copy of the program no longer holds the plan
};

// What most likely switched the heater off after the start (REPORT_HEATER_OFF).
enum THeaterOffCause : quint8 {
  OFF_BY_HAND = 0,    // before the controller's work time was over: at the panel, or a front end
  OFF_WORK_TIME = 1,  // the controller's work time was over
};

// What became of "switch the heater off" on cancelling a started plan.
enum TSwitchOff : quint8 {
  SWITCH_OFF_QUEUED = 0,       // the heater read on: its command goes out
  SWITCH_OFF_ALREADY_OFF = 1,  // the heater reads off: nothing sent
  SWITCH_OFF_OFFLINE = 2,      // the readings are not live: nothing sent (the state is not known)
  SWITCH_OFF_BUSY = 3,         // a heater command is pending, or the slot table is full
  // The plan's own command is on its way: the heater is switched off if the coil answers on;
  // its fate is reported (REPORT_FATE_*).
  SWITCH_OFF_WAITING = 4,
};

// What the one rule (TPlannedStart::CheckSend) says of the plan's heater command now.
enum TSendCheck : quint8 {
  SEND_GO = 0,             // queue it
  SEND_WAIT = 1,           // not yet: no fresh reading of the coil, or a command on its way
  SEND_NOT_CONFIRMED = 2,  // the safety notice is not confirmed: held, told
  SEND_PAST_DEADLINE = 3,  // missed, told
  SEND_OTHER_COPY = 4,     // missed, told
  SEND_HEATER_ON = 5,      // the coil reads on: nothing sent, the plan ends
};

class TPlannedStart : public QObject {
  Q_OBJECT
 public:
  static constexpr int RETRY_MINUTES = 10;
  static constexpr int CONFIRM_MS = 30000;
  static constexpr double RISE_DEGREES = 2;
  static constexpr int RISE_MINUTES = 10;
  // How long a moved start must hold before it is shown (real time at the sauna's pace).
  static constexpr int HOLD_MS = 30000;
  // A wall clock that moves this much more or less than real time has stepped.
  static constexpr int CLOCK_STEP_MS = 60000;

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
  // the heater off; replaces a plan not started yet. A plan whose heating the controller's work
  // time ends before ready is PLAN_WORK_TIME_SHORT unless `shortWorkTimeAccepted`.
  THeatPlan Plan(const QDateTime& readyAt, bool shortWorkTimeAccepted = false);
  // Starts at once for a sauna ready at `readyAt` (invalid: the kept plan's time), however late:
  // the user's answer to "too late" or "missed". Keeps trying RETRY_MINUTES without live readings.
  // False when the safety notice is not confirmed, there is no time, the work time is 0, or the
  // heater is on or being switched on.
  bool StartNow(const QDateTime& readyAt = {});
  // Removes the plan; a heater the plan switched on stays as it is. With the plan's command on
  // its way, its fate is reported once the coil answers.
  void Cancel();
  // Removes the plan and switches the heater off if it reads on (the command toggles): now, or,
  // with the plan's command on its way, once the coil answers. Queued or waiting, the fate is
  // reported (REPORT_FATE_*).
  TSwitchOff CancelAndSwitchOff();

  // Whether this copy of the program holds the plan (its data folder's lock); empty: it does.
  // Asked at the moment of sending: a copy that does not send nothing.
  void SetPlanLock(std::function<bool()> held) { FPlanLock = std::move(held); }

  // The one rule a plan's heater command passes, at the moment it would be queued: the plan is
  // confirmed, this copy holds it, it is before the deadline (real elapsed time since the start,
  // and the chosen time less the quickest heat-up), the readings are live and the coil, read
  // since the starting stage began, says off, and the plan was worked out from live readings.
  TSendCheck CheckSend() const;

  // The plan waits for its start or is being carried out (the heater's fate included): the
  // program must keep running for it.
  bool Pending() const;
  // The plan has switched the heater on, or is switching it.
  bool Heating() const { return FStage == STAGE_SWITCHING || FStage == STAGE_HEATING; }
  TMissReason MissReason() const { return FMissReason; }
  THeaterOffCause HeaterOffCause() const { return FOffCause; }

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
  bool ClockStepped();
  void OnClockStep(const QDateTime& now);
  void Replan(const QDateTime& now, bool force);
  bool Settled(const THeatPlan& plan);
  bool ReplanAtStart(const QDateTime& now);
  void EnterStarting(const QDateTime& now, bool byUser);
  QDateTime LastMoment() const;
  bool PastDeadline(const QDateTime& now) const;
  void TrySend(const QDateTime& now);
  void Miss(TMissReason why);
  void MissOrLate(const QDateTime& now);
  void Hold(TPlanStatus why, TPlanReport report);
  void Started(const QDateTime& now);
  void CheckRise(const QDateTime& now);
  void HeaterWentOff(const QDateTime& now);
  void Cancelling(bool switchOff);
  void OnCancellingRead(bool on);
  void SetStage(TPlanStage stage, TStoredPlanState stored);
  void End(TPlanReport report);
  void Persist(TStoredPlanState state);
  bool HeaterBusy() const;

  TSaunaRemote& FRemote;
  TPlanStore* FStore;
  std::function<bool()> FPlanLock;
  bool FSafetyConfirmed = false;
  TPlanStage FStage = STAGE_NONE;
  THeatPlan FPlan;
  double FSetTemp = 0;  // the set temperature the plan was last worked out for
  // The plan's figures come from live readings (not only from the store).
  bool FReplanned = false;
  // Waiting: a start that moved, watched until it has held (steady ms; -1: none), and which way.
  qint64 FMoveSince = -1;
  int FMoveWay = 0;
  // The last look at the clocks, to see a step of the wall clock (FClockSteady -1: none yet).
  QDateTime FClockWall;
  qint64 FClockSteady = -1;
  bool FClockStepped = false;  // since the plan was made
  // Starting:
  bool FByUser = false;     // started by the user's "start now": no deadline but the retries'
  qint64 FRetryEnd = 0;     // steady ms: the end of the retries
  QDateTime FLastMoment;    // sauna clock: the latest start that still makes the chosen time
  quint64 FCoilReads = 0;   // fresh readings of the coil so far, and the count when the
  quint64 FStageReads = 0;  // starting stage began
  bool FCoilOn = false;     // the coil's last reading
  bool FLinkDownTold = false;
  TMissReason FMissReason = MISS_NO_LINK;
  bool FCommandOut = false;  // the heater command of this plan has been queued
  QDateTime FSentAt;         // by the sauna's clock
  QDateTime FSentOnLink;     // the same moment by the link's clock
  QDateTime FHeaterOnAt;     // heating: when the coil read on
  double FStartTemp = 0;     // ... and the temperature when the command went out
  bool FRiseDone = false;    // the rise has been seen, or told missing
  int FWorkTimerSeen = 0;    // the controller's work timer, last seen while heating
  THeaterOffCause FOffCause = OFF_BY_HAND;
  // Cancelling: switch the heater off when the coil answers on; the off command is out.
  bool FCancelOff = false;
  bool FOffSent = false;
};
