#include "HeatUpSession.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "HeatUpFit.h"

namespace {

// A fall of this much below the highest reading since the fitted part began (a door opened, the
// heater off for a while) starts a new fitted part: the curve before it no longer predicts.
constexpr double FALL_BAND = 1.0;
// While the temperature does not change, the fit still gets a point this often, so that a
// curve that stopped rising is seen to have stopped.
constexpr double PLATEAU_MINUTES = 1.0;
// Before an estimate is given: the rise the fitted part must show, with constants learned
// from earlier heat-ups to go by, and without them (then also over this many minutes).
constexpr double MIN_RISE_LEARNED = 0.2;
constexpr double MIN_RISE_ALONE = 2.0;
constexpr double MIN_MINUTES_ALONE = 2.0;
// A heat-up is kept in the history only if its fitted part rose this much over this long.
constexpr double MIN_RISE_RECORDED = 5.0;
constexpr double MIN_MINUTES_RECORDED = 3.0;
// Beyond this the estimate says nothing useful.
constexpr double MAX_MINUTES_LEFT = 600;
constexpr int MAX_CURVE_POINTS = 1200;
constexpr int MAX_SEGMENT_POINTS = 240;
constexpr int PROJECTION_STEPS = 24;

// Halves a curve that grew too long, keeping its first and last points.
void Thin(QVector<THeatPoint>& points, int max) {
  if (points.size() <= max) return;
  QVector<THeatPoint> kept;
  kept.reserve(points.size() / 2 + 2);
  for (int i = 0; i < points.size() - 1; i += 2)
    kept.append(points[i]);
  kept.append(points.last());
  points = std::move(kept);
}

// What the ready box shows of an estimate: the state, whole minutes left, the minute of ready.
bool SameShown(const THeatEstimate& a, const THeatEstimate& b) {
  if (a.State != b.State) return false;
  if (a.State != THeatEstimate::HEATING) return true;
  return qRound(a.MinutesLeft) == qRound(b.MinutesLeft) &&
         a.ReadyAt.toSecsSinceEpoch() / 60 == b.ReadyAt.toSecsSinceEpoch() / 60;
}

}  // namespace

void THeatUpSession::SetLearned(const THeatRoom& room) {
  FLearned = room;
}

bool THeatUpSession::Reading(const QDateTime& now, double temp, double setTemp, bool heaterOn) {
  if (!now.isValid() || !std::isfinite(temp) || !std::isfinite(setTemp)) return false;
  const THeatEstimate before = FEstimate;
  const double setBefore = FSetTemp;
  bool curveChanged = false;

  if (!heaterOn) {
    FHeaterOn = false;
    FSetTemp = setTemp;
    FEstimate = THeatEstimate();
    FArmed = false;
    return setTemp != setBefore || !SameShown(before, FEstimate);
  }

  // A new heat-up, or the clock was set back under a running one: start afresh.
  if (!FHeaterOn || now < FLastReading) {
    Start(now, temp, setTemp);
    curveChanged = true;
  }
  const double minutes = FStart.msecsTo(now) / 60000.0;
  FLastReading = now;
  if (setTemp > FSetTemp && temp < setTemp - READY_BAND) FArmed = true;
  FSetTemp = setTemp;

  const THeatPoint point{minutes, temp};
  if (FCurve.isEmpty() || FCurve.last().Temp != temp) {
    FCurve.append(point);
    Thin(FCurve, MAX_CURVE_POINTS);
    curveChanged = true;
  }

  // At the set temperature the thermostat, not the room, shapes the curve: those readings are
  // not fitted, and heating below it again starts a new fitted part.
  if (temp >= setTemp - READY_BAND) {
    FSegmentAtSet = true;
  } else {
    if (!FSegment.isEmpty() &&
        (FSegmentAtSet || temp < FSegment.first().Temp || temp < FSegmentPeak - FALL_BAND))
      RestartSegment();
    if (AddFitPoint(point)) Refit();
  }

  UpdateEstimate(minutes, temp);
  if (FEstimate.State == THeatEstimate::READY) {
    if (FArmed) FNotice = true;
    FArmed = false;
    if (!FCompletedDone) Complete(minutes, temp);
  }
  return curveChanged || setTemp != setBefore || !SameShown(before, FEstimate);
}

bool THeatUpSession::LinkLost() {
  if (FEstimate.State == THeatEstimate::NONE) return false;
  FEstimate = THeatEstimate();
  return true;
}

bool THeatUpSession::TakeReadyNotice() {
  const bool notice = FNotice;
  FNotice = false;
  return notice;
}

bool THeatUpSession::TakeCompleted(THeatUpRecord& record) {
  if (!FHasCompleted) return false;
  record = FCompleted;
  FHasCompleted = false;
  return true;
}

void THeatUpSession::Start(const QDateTime& now, double temp, double setTemp) {
  FHeaterOn = true;
  FStart = now;
  FSetTemp = setTemp;
  FCurve.clear();
  FSegment.clear();
  FModel = THeatModel();
  FSegmentAtSet = false;
  FSessionRoom = THeatRoom();
  FArmed = temp < setTemp - READY_BAND;
  FNotice = false;
  FCompletedDone = false;
  FHasCompleted = false;
}

// The constants fitted so far stay as this heat-up's own guide for the next part.
void THeatUpSession::RestartSegment() {
  if (FModel.Valid && FSegmentPeak - FSegment.first().Temp >= MIN_RISE_RECORDED)
    FSessionRoom = {FModel.TauMinutes, FModel.Asymptote};
  FSegment.clear();
  FModel = THeatModel();
  FSegmentAtSet = false;
}

bool THeatUpSession::AddFitPoint(const THeatPoint& point) {
  if (!FSegment.isEmpty() && FSegment.last().Temp == point.Temp &&
      point.Minutes - FSegment.last().Minutes < PLATEAU_MINUTES)
    return false;
  FSegmentPeak = FSegment.isEmpty() ? point.Temp : std::max(FSegmentPeak, point.Temp);
  FSegment.append(point);
  Thin(FSegment, MAX_SEGMENT_POINTS);
  return true;
}

void THeatUpSession::Refit() {
  FModel = FitHeatModel(FSegment, FSessionRoom.Valid() ? FSessionRoom : FLearned);
}

void THeatUpSession::UpdateEstimate(double minutes, double temp) {
  FEstimate = THeatEstimate();
  if (temp >= FSetTemp - READY_BAND) {
    FEstimate.State = THeatEstimate::READY;
    return;
  }
  if (!FModel.Valid || FSegment.isEmpty()) return;
  const double rise = FSegmentPeak - FSegment.first().Temp;
  const double span = FSegment.last().Minutes - FSegment.first().Minutes;
  const bool guided = FSessionRoom.Valid() || FLearned.Valid();
  if (guided ? rise < MIN_RISE_LEARNED : rise < MIN_RISE_ALONE || span < MIN_MINUTES_ALONE) return;
  const double t0 = FSegment.first().Minutes;
  const double toReady = FModel.MinutesTo(FSetTemp - READY_BAND);
  if (toReady < 0) return;  // the curve levels off below the set temperature
  const double ready = std::max(t0 + toReady, minutes);
  if (ready - minutes > MAX_MINUTES_LEFT) return;

  FEstimate.State = THeatEstimate::HEATING;
  FEstimate.MinutesLeft = ready - minutes;
  FEstimate.ReadyAt = FStart.addMSecs(qint64(ready * 60000));
  FEstimate.Projection.reserve(PROJECTION_STEPS + 1);
  for (int i = 0; i <= PROJECTION_STEPS; ++i) {
    const double t = minutes + (ready - minutes) * i / PROJECTION_STEPS;
    FEstimate.Projection.append({t, i == 0 ? temp : FModel.At(t - t0)});
  }
}

void THeatUpSession::Complete(double minutes, double temp) {
  FCompletedDone = true;
  if (FCurve.isEmpty() || FCurve.first().Temp >= FSetTemp - READY_BAND) return;
  THeatRoom room = FSessionRoom;
  if (FModel.Valid && !FSegment.isEmpty() &&
      FSegmentPeak - FSegment.first().Temp >= MIN_RISE_RECORDED &&
      FSegment.last().Minutes - FSegment.first().Minutes >= MIN_MINUTES_RECORDED)
    room = {FModel.TauMinutes, FModel.Asymptote};
  if (!room.Valid()) return;
  FCompleted.Started = FStart.toUTC();
  FCompleted.StartTemp = FCurve.first().Temp;
  FCompleted.EndTemp = temp;
  FCompleted.SetTemp = FSetTemp;
  FCompleted.Minutes = minutes;
  FCompleted.Room = room;
  FHasCompleted = true;
}
