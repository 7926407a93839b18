#include "PlannedStart.h"

#include <cmath>

#include "HeatPlanner.h"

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
  emit planChanged();
  switch (stored.State) {
    case STORED_PENDING:
      SetStage(STAGE_WAITING, STORED_PENDING);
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
  const bool live = FRemote.Live();
  return THeatPlanner(FRemote.HeatUp().History().Learned())
      .Plan(live ? s.Temp / 10.0 : NAN, live ? s.SetTemp / 10.0 : NAN, live ? s.SetWorkTime : -1,
            readyAt, now);
}

THeatPlan TPlannedStart::Preview(const QDateTime& readyAt) const {
  THeatPlan plan = Compute(readyAt, FRemote.SaunaNow());
  if (plan.Status != PLAN_NO_READINGS && HeaterBusy()) plan.Status = PLAN_HEATER_ON;
  return plan;
}

THeatPlan TPlannedStart::Plan(const QDateTime& readyAt) {
  const QDateTime now = FRemote.SaunaNow();
  THeatPlan plan = Preview(readyAt);
  if (!FSafetyConfirmed) plan.Status = PLAN_NOT_CONFIRMED;
  if (!plan.Usable()) return plan;
  FCommandOut = false;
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
  if (!FSafetyConfirmed || !ready.isValid() || HeaterBusy()) return false;
  THeatPlan plan = Compute(ready, now);
  if (plan.Status == PLAN_NO_WORK_TIME) return false;
  const bool fresh = FStage == STAGE_NONE;
  FCommandOut = false;
  if (FRemote.Live()) FSetTemp = FRemote.State().SetTemp / 10.0;
  FPlan = plan;
  emit planChanged();
  if (fresh) emit reported(REPORT_PLANNED);
  EnterStarting(now, true);
  return true;
}

void TPlannedStart::Cancel() {
  if (FStage != STAGE_NONE) End(REPORT_CANCELLED);
}

TSwitchOff TPlannedStart::CancelAndSwitchOff() {
  Cancel();
  if (!FRemote.Live()) return SWITCH_OFF_OFFLINE;
  if (!FRemote.State().Heater) return SWITCH_OFF_ALREADY_OFF;
  return FRemote.SendDeviceCommand(SaunaMap::CMD_HEATER) == CMD_QUEUED ? SWITCH_OFF_QUEUED
                                                                       : SWITCH_OFF_BUSY;
}

// The heater is on, or a command for it is on its way (the user's or the plan's).
bool TPlannedStart::HeaterBusy() const {
  return (FRemote.Live() && FRemote.State().Heater) ||
         FRemote.Commands().Pending(SaunaMap::CMD_HEATER) || FStage == STAGE_SWITCHING ||
         FStage == STAGE_HEATING;
}

// Time alone moves a plan on: at every report of the port, also while the link is down.
void TPlannedStart::OnReport() {
  // Only a plan on its way to its start watches the clock at every report.
  if (FStage != STAGE_WAITING && FStage != STAGE_STARTING && FStage != STAGE_SWITCHING) return;
  const QDateTime now = FRemote.SaunaNow();
  switch (FStage) {
    case STAGE_WAITING:
      if (now < FPlan.Start) break;
      if (FPlan.Usable()) {
        EnterStarting(now, false);
      } else {
        SetStage(STAGE_HELD, STORED_PENDING);
        emit reported(REPORT_REFUSED);
      }
      break;
    case STAGE_STARTING:
      if (now > FDeadline) {
        SetStage(STAGE_MISSED, STORED_MISSED);
        emit reported(REPORT_MISSED);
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
  if (!FRemote.Live()) return;
  const QDateTime now = FRemote.SaunaNow();
  switch (FStage) {
    case STAGE_WAITING:
    case STAGE_HELD:
      if (on) return End(REPORT_SWITCHED_BY_HAND);
      Replan(now);
      break;
    case STAGE_MISSED:
      if (on) End(REPORT_SWITCHED_BY_HAND);
      break;
    case STAGE_STARTING:
      if (on) return End(REPORT_ALREADY_ON);
      TrySend(now);
      break;
    case STAGE_SWITCHING:
    case STAGE_FAILED:
      // The coil read on after the plan's command: heating for the plan, late or not.
      if (on && FCommandOut) Started(now);
      break;
    case STAGE_HEATING:
      if (!on) return End(REPORT_HEATER_OFF);
      CheckRise(now);
      break;
    case STAGE_NONE:
      break;
  }
}

void TPlannedStart::Replan(const QDateTime& now) {
  THeatPlan plan = Compute(FPlan.ReadyAt, now);
  if (plan.Status == PLAN_NO_READINGS) return;
  FSetTemp = FRemote.State().SetTemp / 10.0;
  const TPlanStatus before = FPlan.Status;
  // A refusal keeps the start it had, which the plan goes on with once the reason is gone.
  if (!plan.Usable() && plan.Status != PLAN_TOO_LATE) {
    plan.Start = FPlan.Start;
    plan.HeatingEnds = FPlan.HeatingEnds;
  }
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
      break;
    case PLAN_START_NOW:
      emit reported(REPORT_REPLANNED);
      EnterStarting(now, false);
      break;
    case PLAN_TOO_LATE:
      SetStage(STAGE_HELD, STORED_PENDING);
      emit reported(REPORT_TOO_LATE);
      break;
    default:
      if (plan.Status != before) emit reported(REPORT_REFUSED);
      break;
  }
}

// Tried until RETRY_MINUTES from now, and, for the plan's own start, no later than the chosen time
// less the quickest learned heat-up: the last moment the room could still make it.
void TPlannedStart::EnterStarting(const QDateTime& now, bool byUser) {
  FDeadline = now.addSecs(RETRY_MINUTES * 60);
  if (!byUser) {
    const QDateTime last =
        FPlan.ReadyAt.addMSecs(-qint64(std::llround(FPlan.ShortestMinutes * 60000)));
    if (last < FDeadline) FDeadline = last;
  }
  FLinkDownTold = false;
  SetStage(STAGE_STARTING, STORED_PENDING);
}

// On a fresh reading of the coil, off, with live readings: the plan's one heater command.
void TPlannedStart::TrySend(const QDateTime& now) {
  if (FCommandOut || HeaterBusy()) return;
  if (FRemote.SendDeviceCommand(SaunaMap::CMD_HEATER) != CMD_QUEUED) return;  // the next reading
  FCommandOut = true;
  FSentAt = now;
  FSentOnLink = FRemote.LinkNow();
  FStartTemp = FRemote.State().Temp / 10.0;
  SetStage(STAGE_SWITCHING, STORED_STARTED);
}

void TPlannedStart::OnCommandFailed(int command, TCommandFailure why) {
  if (command != SaunaMap::CMD_HEATER || FStage != STAGE_SWITCHING) return;
  switch (why) {
    case CMD_NOT_SENT:
      // Given up before the port took it: nothing went out, so it may be tried again.
      FCommandOut = false;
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

void TPlannedStart::Started(const QDateTime& now) {
  FHeaterOnAt = now;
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

void TPlannedStart::OnReady() {
  if (FStage == STAGE_HEATING) End(REPORT_READY);
}

void TPlannedStart::SetStage(TPlanStage stage, TStoredPlanState stored) {
  Persist(stored);
  if (stage == FStage) return;
  FStage = stage;
  emit stageChanged(stage);
}

void TPlannedStart::End(TPlanReport report) {
  FStage = STAGE_NONE;
  FPlan = THeatPlan();
  FCommandOut = false;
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
