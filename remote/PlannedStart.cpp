#include "PlannedStart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "HeatPlanner.h"

namespace {

QDateTime CeilToMinute(const QDateTime& t) {
  const qint64 ms = t.toMSecsSinceEpoch();
  const qint64 minute = 60000;
  const qint64 floor = ms - ((ms % minute) + minute) % minute;
  return QDateTime::fromMSecsSinceEpoch(floor == ms ? ms : floor + minute, t.timeSpec());
}

}  // namespace

TPlannedStart::TPlannedStart(TSaunaRemote& remote, TPlanStore* store, QObject* parent)
    : QObject(parent), FRemote(remote), FStore(store) {
  connect(&remote, &TSaunaRemote::report, this, [this] { OnReport(); });
  connect(&remote, &TSaunaRemote::heaterRead, this, &TPlannedStart::OnHeaterRead);
  connect(&remote, &TSaunaRemote::ready, this, [this] { OnReady(); });
  connect(&remote.Commands(), &TCommandWatch::failed, this, &TPlannedStart::OnCommandFailed);
}

TPlanStore::TStatus TPlannedStart::Resume() {
  if (!FStore) return TPlanStore::STORE_NO_FILE;
  const TPlanStore::TStatus status = FStore->Load(FRemote.SaunaNow());
  FSafetyConfirmed = FStore->SafetyConfirmed();
  if (!FStore->Plan()) return status;
  const TStoredPlan stored = *FStore->Plan();
  FPlan = THeatPlan();
  FPlan.Status = PLAN_OK;
  FPlan.ReadyAt = stored.ReadyAt;
  FPlan.Start = stored.Start;
  FSetTemp = stored.SetTemp;
  FCommandOut = stored.State == STORED_STARTED;
  // Its figures are the store's: worked out anew from live readings before anything is sent.
  FReplanned = false;
  FClockStepped = false;
  emit planChanged();
  switch (stored.State) {
    case STORED_PENDING:
      SetStage(STAGE_WAITING, STORED_PENDING);
      // A file that says the notice was not confirmed never starts the heater by itself.
      if (!FSafetyConfirmed) Hold(PLAN_NOT_CONFIRMED, REPORT_REFUSED);
      break;
    case STORED_STARTED:
      // Switched on before the restart: followed, never switched again. When it went on is
      // known, the temperature then is not: no rise is checked.
      FSentAt = FHeaterOnAt = stored.Start;
      FRiseDone = true;
      SetStage(STAGE_HEATING, STORED_STARTED);
      break;
    case STORED_MISSED:
      SetStage(STAGE_MISSED, STORED_MISSED);
      emit reported(REPORT_MISSED_WHILE_CLOSED);
      break;
  }
  return status;
}

void TPlannedStart::SetSafetyConfirmed(bool confirmed) {
  FSafetyConfirmed = confirmed;
  if (!FStore) return;
  FStore->SetSafetyConfirmed(confirmed);
  FStore->Save();
}

THeatPlan TPlannedStart::Compute(const QDateTime& readyAt, const QDateTime& now) const {
  const TSaunaState s = FRemote.State();
  const bool live = FRemote.ReadingsWhole();
  return THeatPlanner(FRemote.HeatUp().History().Learned())
      .Plan(live ? s.Temp / 10.0 : NAN, live ? s.SetTemp / 10.0 : NAN, live ? s.SetWorkTime : -1,
            readyAt, now);
}

THeatPlan TPlannedStart::Preview(const QDateTime& readyAt) const {
  THeatPlan plan = Compute(readyAt, FRemote.SaunaNow());
  if (plan.Status != PLAN_NO_READINGS && HeaterBusy()) plan.Status = PLAN_HEATER_ON;
  return plan;
}

THeatPlan TPlannedStart::Plan(const QDateTime& readyAt, bool shortWorkTimeAccepted) {
  const QDateTime now = FRemote.SaunaNow();
  THeatPlan plan = Preview(readyAt);
  if (!FSafetyConfirmed) plan.Status = PLAN_NOT_CONFIRMED;
  if (plan.Usable() && plan.EndsBeforeReady && !shortWorkTimeAccepted)
    plan.Status = PLAN_WORK_TIME_SHORT;
  if (!plan.Usable()) return plan;
  FCommandOut = false;
  FReplanned = true;
  FClockStepped = false;
  FMoveSince = -1;
  FSetTemp = FRemote.State().SetTemp / 10.0;
  FPlan = plan;
  emit planChanged();
  SetStage(STAGE_WAITING, STORED_PENDING);
  emit reported(REPORT_PLANNED);
  if (plan.Status == PLAN_START_NOW) EnterStarting(now, false);
  return plan;
}

bool TPlannedStart::StartNow(const QDateTime& readyAt) {
  const QDateTime now = FRemote.SaunaNow();
  const QDateTime ready = readyAt.isValid() ? readyAt : FPlan.ReadyAt;
  if (!FSafetyConfirmed || !ready.isValid() || HeaterBusy() || FStage == STAGE_CANCELLING)
    return false;
  THeatPlan plan = Compute(ready, now);
  if (plan.Status == PLAN_NO_WORK_TIME) return false;
  const bool fresh = FStage == STAGE_NONE;
  FCommandOut = false;
  FClockStepped = false;
  if (FRemote.Live()) FSetTemp = FRemote.State().SetTemp / 10.0;
  FPlan = plan;
  emit planChanged();
  if (fresh) emit reported(REPORT_PLANNED);
  EnterStarting(now, true);
  return true;
}

void TPlannedStart::Cancel() {
  switch (FStage) {
    case STAGE_NONE:
    case STAGE_CANCELLING:  // its fate is told when known
      return;
    case STAGE_SWITCHING:
      return Cancelling(false);
    default:
      End(REPORT_CANCELLED);
  }
}

TSwitchOff TPlannedStart::CancelAndSwitchOff() {
  if (FStage == STAGE_SWITCHING || (FStage == STAGE_CANCELLING && !FOffSent)) {
    if (FStage == STAGE_SWITCHING) Cancelling(true);
    FCancelOff = true;
    return SWITCH_OFF_WAITING;
  }
  if (FStage == STAGE_CANCELLING) return SWITCH_OFF_QUEUED;  // already on its way
  const bool live = FRemote.Live();
  const bool on = FRemote.State().Heater;
  if (FStage != STAGE_NONE) End(REPORT_CANCELLED);
  if (!live) return SWITCH_OFF_OFFLINE;
  if (!on) return SWITCH_OFF_ALREADY_OFF;
  if (FRemote.SendDeviceCommand(SaunaMap::CMD_HEATER) != CMD_QUEUED) return SWITCH_OFF_BUSY;
  // Followed until the coil reads off, so its fate is told.
  FCancelOff = true;
  FOffSent = true;
  FSentOnLink = FRemote.LinkNow();
  SetStage(STAGE_CANCELLING, STORED_PENDING);
  return SWITCH_OFF_QUEUED;
}

bool TPlannedStart::Pending() const {
  switch (FStage) {
    case STAGE_WAITING:
    case STAGE_STARTING:
    case STAGE_SWITCHING:
    case STAGE_HEATING:
    case STAGE_HELD:
    case STAGE_CANCELLING:
      return true;
    default:
      return false;
  }
}

// The heater is on, or a command for it is on its way (the user's or the plan's).
bool TPlannedStart::HeaterBusy() const {
  return (FRemote.Live() && FRemote.State().Heater) ||
         FRemote.Commands().Pending(SaunaMap::CMD_HEATER) || FStage == STAGE_SWITCHING ||
         FStage == STAGE_HEATING;
}

// ---- the clock ----------------------------------------------------------------------------------

// Compares the wall clock's move since the last look with real elapsed time; a step is handled
// (re-planned, or missed) at once. Only a plan on its way to its start looks.
bool TPlannedStart::ClockStepped() {
  const QDateTime now = FRemote.SaunaNow();
  const qint64 steady = FRemote.SteadyMs();
  const bool looked = FClockSteady >= 0;
  const qint64 drift = looked ? FClockWall.msecsTo(now) - (steady - FClockSteady) : 0;
  FClockWall = now;
  FClockSteady = steady;
  if (std::llabs(drift) <= CLOCK_STEP_MS) return false;
  FClockStepped = true;
  OnClockStep(now);
  return true;
}

void TPlannedStart::OnClockStep(const QDateTime& now) {
  if (FStage == STAGE_STARTING && FByUser) return;  // timed by real time alone
  // The deadline by the new clock: the start's retries and the chosen time's last moment.
  QDateTime deadline = LastMoment();
  const QDateTime retries = FPlan.Start.addSecs(RETRY_MINUTES * 60);
  if (FStage == STAGE_WAITING && (!deadline.isValid() || retries < deadline)) deadline = retries;
  if (deadline.isValid() && now > deadline) return Miss(MISS_CLOCK_STEP);
  if (FStage == STAGE_WAITING)
    Replan(now, true);
  else
    ReplanAtStart(now);
}

// ---- waiting
// --------------------------------------------------------------------------------------

// Time alone moves a plan on: at every report of the port, also while the link is down.
void TPlannedStart::OnReport() {
  if (FStage == STAGE_CANCELLING) {
    // No reading has come to tell the heater's fate within the bound: the link is down.
    if (FSentOnLink.msecsTo(FRemote.LinkNow()) >= CONFIRM_MS) End(REPORT_FATE_UNKNOWN);
    return;
  }
  // Only a plan on its way to its start watches the clock at every report.
  if (FStage != STAGE_WAITING && FStage != STAGE_STARTING && FStage != STAGE_SWITCHING) return;
  if (FStage != STAGE_SWITCHING && ClockStepped()) return;
  const QDateTime now = FRemote.SaunaNow();
  switch (FStage) {
    case STAGE_WAITING:
      if (now < FPlan.Start) break;
      if (FPlan.Usable())
        EnterStarting(now, false);
      else
        Hold(FPlan.Status, REPORT_REFUSED);
      break;
    case STAGE_STARTING:
      if (PastDeadline(now)) {
        Miss(FRemote.Live() ? MISS_NO_READING : MISS_NO_LINK);
      } else if (!FRemote.Live() && !FLinkDownTold) {
        FLinkDownTold = true;
        emit reported(REPORT_LINK_DOWN);
      }
      break;
    case STAGE_SWITCHING:
      // The confirmation waits on the link, so it is timed by the link's clock.
      if (FSentOnLink.msecsTo(FRemote.LinkNow()) >= CONFIRM_MS) {
        // Live readings that show the coil off: the controller did not switch; none: the link
        // was lost before it could be seen.
        SetStage(STAGE_FAILED, STORED_MISSED);
        emit reported(FRemote.Live() ? REPORT_NOT_SWITCHED : REPORT_UNCONFIRMED);
      }
      break;
    default:
      break;
  }
}

void TPlannedStart::OnHeaterRead(bool on) {
  ++FCoilReads;
  FCoilOn = on;
  if (!FRemote.Live()) return;
  if (FStage == STAGE_CANCELLING) return OnCancellingRead(on);
  if ((FStage == STAGE_WAITING || FStage == STAGE_STARTING) && ClockStepped()) return;
  const QDateTime now = FRemote.SaunaNow();
  switch (FStage) {
    case STAGE_WAITING:
    case STAGE_HELD:
      if (on) return End(REPORT_SWITCHED_BY_HAND);
      Replan(now, false);
      break;
    case STAGE_MISSED:
      if (on) End(REPORT_SWITCHED_BY_HAND);
      break;
    case STAGE_STARTING:
      // A plan taken up from the store is worked out from live readings first.
      if (!FByUser && !FReplanned && !ReplanAtStart(now)) return;
      TrySend(now);
      break;
    case STAGE_SWITCHING:
    case STAGE_FAILED:
      // The coil read on after the plan's command: heating for the plan, late or not.
      if (on && FCommandOut) Started(now);
      break;
    case STAGE_HEATING:
      if (!on) return HeaterWentOff(now);
      FWorkTimerSeen = FRemote.State().WorkTimer;
      CheckRise(now);
      break;
    case STAGE_NONE:
    case STAGE_CANCELLING:
      break;
  }
}

// A start that moved is taken once it has held for HOLD_MS, in whole minutes (the planner's); a
// move back the other way, or a reading that no longer moves it, starts the watch anew.
bool TPlannedStart::Settled(const THeatPlan& plan) {
  // Back from a refusal, the plan goes on with what the readings say now.
  if (!FPlan.Usable() && FPlan.Status != PLAN_TOO_LATE) return true;
  const qint64 moved = FPlan.Start.msecsTo(plan.Start);
  const bool same = plan.Status == FPlan.Status && std::llabs(moved) < 60000;
  if (same) {
    FMoveSince = -1;
    return true;
  }
  const int way = plan.Status == PLAN_TOO_LATE || moved < 0 ? -1 : 1;
  const qint64 steady = FRemote.SteadyMs();
  if (FMoveSince < 0 || way != FMoveWay) {
    FMoveSince = steady;
    FMoveWay = way;
  }
  return steady - FMoveSince >= HOLD_MS;
}

void TPlannedStart::Replan(const QDateTime& now, bool force) {
  THeatPlan plan = Compute(FPlan.ReadyAt, now);
  if (plan.Status == PLAN_NO_READINGS) return;
  FSetTemp = FRemote.State().SetTemp / 10.0;
  const TPlanStatus before = FPlan.Status;
  const bool refusal = !plan.Usable() && plan.Status != PLAN_TOO_LATE;
  if (refusal) {
    // A refusal keeps the start it had, which the plan goes on with once the reason is gone.
    plan.Start = FPlan.Start;
    plan.HeatingEnds = FPlan.HeatingEnds;
  } else if (plan.Usable() && plan.Start < CeilToMinute(now)) {
    // A start in the past (or within this minute) is the next whole minute: never earlier than
    // what is shown.
    plan.Status = PLAN_OK;
    plan.Start = CeilToMinute(now);
  }
  // The first live figures of a plan taken up from the store, and a step of the clock, are
  // taken at once: what they replace was never worked out from these readings.
  if (!FReplanned) force = true;
  if (FStage == STAGE_WAITING && !refusal && !force && !Settled(plan)) {
    plan.Status = FPlan.Status;
    plan.Start = FPlan.Start;
    plan.HeatingEnds = FPlan.HeatingEnds;
    plan.LateMinutes = FPlan.LateMinutes;
  }
  if (force) FMoveSince = -1;
  FReplanned = true;
  // Held for want of the notice's confirmation: so it stays, whatever the figures say.
  if (FStage == STAGE_HELD && before == PLAN_NOT_CONFIRMED) plan.Status = PLAN_NOT_CONFIRMED;
  const bool moved = plan.Start != FPlan.Start || plan.HeatingEnds != FPlan.HeatingEnds;
  const bool changed = moved || plan.Status != before ||
                       std::lround(plan.LateMinutes) != std::lround(FPlan.LateMinutes);
  FPlan = plan;
  if (changed) emit planChanged();
  if (FStage == STAGE_HELD) return;  // only the figures: the user decides
  switch (plan.Status) {
    case PLAN_OK:
      if (moved) {
        Persist(STORED_PENDING);
        emit reported(REPORT_REPLANNED);
      }
      if (now >= plan.Start) EnterStarting(now, false);
      break;
    case PLAN_TOO_LATE:
      Hold(PLAN_TOO_LATE, REPORT_TOO_LATE);
      break;
    default:
      if (plan.Status != before) emit reported(REPORT_REFUSED);
      break;
  }
}

// ---- starting
// -------------------------------------------------------------------------------------

// At the start, for a plan whose figures are not from live readings (taken up from the store) or
// after a step of the clock: worked out now. True when it is to start now.
bool TPlannedStart::ReplanAtStart(const QDateTime& now) {
  THeatPlan plan = Compute(FPlan.ReadyAt, now);
  if (plan.Status == PLAN_NO_READINGS) return false;
  FReplanned = true;
  FSetTemp = FRemote.State().SetTemp / 10.0;
  switch (plan.Status) {
    case PLAN_OK:
      if (plan.Start > CeilToMinute(now)) {
        // Not yet after all: back to waiting for the start as worked out now.
        FPlan = plan;
        emit planChanged();
        SetStage(STAGE_WAITING, STORED_PENDING);
        emit reported(REPORT_REPLANNED);
        return false;
      }
      [[fallthrough]];
    case PLAN_START_NOW:
      FPlan.ShortestMinutes = plan.ShortestMinutes;
      FPlan.Rough = plan.Rough;
      FLastMoment = LastMoment();
      if (PastDeadline(now)) {
        MissOrLate(now);
        return false;
      }
      return true;
    case PLAN_TOO_LATE:
      FPlan = plan;
      emit planChanged();
      Hold(PLAN_TOO_LATE, REPORT_TOO_LATE);
      return false;
    default:
      Hold(plan.Status, REPORT_REFUSED);
      return false;
  }
}

// The latest moment the heater may go on for the plan's own start: the chosen time less the
// quickest learned heat-up (invalid while the plan's figures are not known).
QDateTime TPlannedStart::LastMoment() const {
  if (!FPlan.ReadyAt.isValid()) return {};
  return FPlan.ReadyAt.addMSecs(-qint64(std::llround(FPlan.ShortestMinutes * 60000)));
}

bool TPlannedStart::PastDeadline(const QDateTime& now) const {
  if (FRemote.SteadyMs() > FRetryEnd) return true;
  return !FByUser && FLastMoment.isValid() && now > FLastMoment;
}

// Tried for RETRY_MINUTES of real time from now, and, for the plan's own start, no later than the
// chosen time less the quickest learned heat-up: the last moment the room could still make it.
void TPlannedStart::EnterStarting(const QDateTime& now, bool byUser) {
  FByUser = byUser;
  FRetryEnd = FRemote.SteadyMs() + qint64(RETRY_MINUTES) * 60000;
  FLastMoment = byUser ? QDateTime() : LastMoment();
  FStageReads = FCoilReads;
  FLinkDownTold = false;
  FMoveSince = -1;
  SetStage(STAGE_STARTING, STORED_PENDING);
  if (PastDeadline(now)) MissOrLate(now);
}

// Past the deadline on coming to the start: the clock stepped over it, the retries ran out, or
// the room, as the readings now tell, can no longer make the chosen time.
void TPlannedStart::MissOrLate(const QDateTime& now) {
  if (FClockStepped) return Miss(MISS_CLOCK_STEP);
  if (FRemote.SteadyMs() > FRetryEnd) return Miss(FRemote.Live() ? MISS_NO_READING : MISS_NO_LINK);
  FPlan.Status = PLAN_TOO_LATE;
  FPlan.EarliestReady = now.addMSecs(qint64(std::llround(FPlan.Minutes * 60000)));
  FPlan.LateMinutes = FPlan.ReadyAt.msecsTo(FPlan.EarliestReady) / 60000.0;
  emit planChanged();
  Hold(PLAN_TOO_LATE, REPORT_TOO_LATE);
}

TSendCheck TPlannedStart::CheckSend() const {
  if (!FSafetyConfirmed) return SEND_NOT_CONFIRMED;
  if (FPlanLock && !FPlanLock()) return SEND_OTHER_COPY;
  if (PastDeadline(FRemote.SaunaNow())) return SEND_PAST_DEADLINE;
  if (!FRemote.ReadingsWhole() || FCoilReads <= FStageReads) return SEND_WAIT;
  if (FCoilOn) return SEND_HEATER_ON;
  if (!FByUser && !FReplanned) return SEND_WAIT;
  if (FCommandOut || FRemote.Commands().Pending(SaunaMap::CMD_HEATER)) return SEND_WAIT;
  return SEND_GO;
}

// The only place a plan's heater command is queued: on a fresh reading of the coil, when the one
// rule says so.
void TPlannedStart::TrySend(const QDateTime& now) {
  switch (CheckSend()) {
    case SEND_GO:
      break;
    case SEND_WAIT:
      return;
    case SEND_NOT_CONFIRMED:
      return Hold(PLAN_NOT_CONFIRMED, REPORT_REFUSED);
    case SEND_PAST_DEADLINE:
      return MissOrLate(now);
    case SEND_OTHER_COPY:
      return Miss(MISS_OTHER_COPY);
    case SEND_HEATER_ON:
      return End(REPORT_ALREADY_ON);
  }
  if (FRemote.SendDeviceCommand(SaunaMap::CMD_HEATER) != CMD_QUEUED) return;  // the next reading
  FCommandOut = true;
  FSentAt = now;
  FSentOnLink = FRemote.LinkNow();
  FStartTemp = FRemote.State().Temp / 10.0;
  SetStage(STAGE_SWITCHING, STORED_STARTED);
}

void TPlannedStart::Miss(TMissReason why) {
  FMissReason = why;
  SetStage(STAGE_MISSED, STORED_MISSED);
  emit reported(REPORT_MISSED);
}

void TPlannedStart::Hold(TPlanStatus why, TPlanReport report) {
  if (FPlan.Status != why) {
    FPlan.Status = why;
    emit planChanged();
  }
  SetStage(STAGE_HELD, STORED_PENDING);
  emit reported(report);
}

void TPlannedStart::OnCommandFailed(int command, TCommandFailure why) {
  if (command != SaunaMap::CMD_HEATER || FStage != STAGE_SWITCHING) return;
  switch (why) {
    case CMD_NOT_SENT:
      // Given up before the port took it: nothing went out, so it may be tried again, through
      // the rule, at the next fresh reading.
      FCommandOut = false;
      FStageReads = FCoilReads;
      SetStage(STAGE_STARTING, STORED_PENDING);
      break;
    case CMD_NOT_SWITCHED:
      SetStage(STAGE_FAILED, STORED_MISSED);
      emit reported(REPORT_NOT_SWITCHED);
      break;
    case CMD_UNCONFIRMED:
      break;  // CONFIRM_MS decides
  }
}

// ---- heating
// --------------------------------------------------------------------------------------

void TPlannedStart::Started(const QDateTime& now) {
  FHeaterOnAt = now;
  FWorkTimerSeen = 0;
  FRiseDone = false;
  SetStage(STAGE_HEATING, STORED_STARTED);
  emit reported(REPORT_STARTED);
}

void TPlannedStart::CheckRise(const QDateTime& now) {
  if (FRiseDone) return;
  if (FRemote.State().Temp / 10.0 >= FStartTemp + RISE_DEGREES) {
    FRiseDone = true;
  } else if (FHeaterOnAt.secsTo(now) >= RISE_MINUTES * 60) {
    FRiseDone = true;
    emit reported(REPORT_NOT_RISING);
  }
}

// The controller ends the heating after its work time: off at or after it (by the controller's
// timer, or the time the plan has seen the heater on), it was most likely that.
void TPlannedStart::HeaterWentOff(const QDateTime& now) {
  const TSaunaState s = FRemote.State();
  // The controller may clear its timer as it ends: the last count seen while heating tells too.
  const bool timerDone =
      s.SetWorkTime > 0 && std::max(s.WorkTimer, FWorkTimerSeen) >= s.SetWorkTime - 1;
  const bool heatedLongEnough = s.SetWorkTime > 0 && FHeaterOnAt.isValid() &&
                                FHeaterOnAt.secsTo(now) >= qint64(s.SetWorkTime) * 60 - 60;
  FOffCause = timerDone || heatedLongEnough ? OFF_WORK_TIME : OFF_BY_HAND;
  End(REPORT_HEATER_OFF);
}

void TPlannedStart::OnReady() {
  if (FStage == STAGE_HEATING) End(REPORT_READY);
}

// ---- cancelling
// -----------------------------------------------------------------------------------

// Cancelled with the plan's command on its way: the plan is gone now; what the heater does is
// known only once the coil has answered to that command.
void TPlannedStart::Cancelling(bool switchOff) {
  FCancelOff = switchOff;
  FOffSent = false;
  FPlan = THeatPlan();
  if (FStore) {
    FStore->ClearPlan();
    FStore->Save();
  }
  FStage = STAGE_CANCELLING;
  emit stageChanged(FStage);
  emit planChanged();
  emit reported(REPORT_CANCELLED);
}

void TPlannedStart::OnCancellingRead(bool on) {
  // A heater command (the plan's, or the switch-off) has not shown its effect yet.
  if (FRemote.Commands().Pending(SaunaMap::CMD_HEATER)) return;
  if (FOffSent) return End(on ? REPORT_FATE_STILL_ON : REPORT_FATE_SWITCHED_OFF);
  if (!on) return End(REPORT_FATE_OFF);
  if (!FCancelOff) return End(REPORT_FATE_LEFT_ON);
  if (FRemote.SendDeviceCommand(SaunaMap::CMD_HEATER) != CMD_QUEUED)
    return End(REPORT_FATE_STILL_ON);
  FOffSent = true;
  FSentOnLink = FRemote.LinkNow();
}

// ---- the stage and the store ------------------------------------------------------------------

void TPlannedStart::SetStage(TPlanStage stage, TStoredPlanState stored) {
  if (stage != STAGE_CANCELLING) Persist(stored);
  if (stage == FStage) return;
  // The clock is looked at from the first report of a plan on its way to its start.
  const bool watching = FStage == STAGE_WAITING || FStage == STAGE_STARTING;
  if (!watching) FClockSteady = -1;
  FStage = stage;
  emit stageChanged(stage);
}

void TPlannedStart::End(TPlanReport report) {
  FStage = STAGE_NONE;
  FPlan = THeatPlan();
  FCommandOut = false;
  FOffSent = false;
  FCancelOff = false;
  FClockSteady = -1;
  if (FStore) {
    FStore->ClearPlan();
    FStore->Save();
  }
  emit stageChanged(STAGE_NONE);
  emit planChanged();
  emit reported(report);
}

void TPlannedStart::Persist(TStoredPlanState state) {
  if (!FStore) return;
  FStore->SetPlan(
      {FPlan.ReadyAt, FSetTemp, state == STORED_STARTED ? FSentAt : FPlan.Start, state});
  FStore->Save();
}
