#include "HeatUpSession.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "HeatUpFit.h"
#include "HeatUpSmoother.h"
#include "Median.h"

namespace {

// A fall of the smoothed temperature below its highest this far (at least; more with more
// noise, and a degree with a whole-degree sensor) is a fall and not noise.
constexpr double FALL_BAND = 0.7;
constexpr double FALL_NOISE_SDS = 5;
// ... for this long: the smoothed temperature strays no longer than its window.
constexpr double FALL_MINUTES = 0.5;
// A fall recovers when the temperature climbs again no faster than the curve from before it
// would (by this share, plus this much per minute), at least this long after its bottom.
constexpr double RECOVERED_SLOPE_SHARE = 1.3;
constexpr double RECOVERED_SLOPE_EXTRA = 0.3;
constexpr double RECOVERED_MINUTES = 2.5;
// After a fall, the points of this long after its recovery are not fitted either.
constexpr double RECOVERY_SKIP_MINUTES = 2.0;
// A fall that has not recovered after this long is the room's own: the fit starts afresh.
constexpr double MAX_DIP_MINUTES = 10;
// The room may lose this much time to a door opened, at most.
constexpr double MAX_DIP_SHIFT = 10;
// Ready is left only for a fall of this much below the ready band, held this long: more than a
// thermostat's swing with hot stones.
constexpr double READY_FALL = 3;
constexpr double READY_FALL_NOISE_SDS = 4;
constexpr double SUSTAINED_FALL_MINUTES = 3;
// The smoothed temperature is this many of its standard deviations within the band before it
// counts as ready; a whole-degree sensor adds half a degree.
constexpr double READY_SDS = 3;
// With readings noisier than this, it must stay there this long, unless it is this far within
// the band.
constexpr double NOISY = 0.1;
constexpr double READY_HOLD_MINUTES = 0.4;
constexpr double READY_CLEARLY = 1;
// Today's pace against a learned rise is taken over this many minutes of fitted points, once
// they rose this much; it counts fully from the second rise on, and within these bounds.
constexpr double PACE_MINUTES = 25;
constexpr double PACE_MIN_RISE = 1.5;
constexpr double PACE_FULL_RISE = 6;
constexpr double MIN_PACE = 0.6, MAX_PACE = 1.6;
// How closely the fitted curve times either end of that stretch, in minutes: a difference of
// pace within what this explains is not taken for one.
constexpr double PACE_RESOLUTION_MINUTES = 0.1;
// The stones have warmed after this many of their constants. Before, a learned heat-up times
// today's by the minutes since heater on if it started within this many degrees of today's.
constexpr double WARM_UP_CONSTANTS = 2.5;
constexpr double SAME_START = 5;
// Before an estimate is given: with a room to go by, the rise the fitted part must show (at
// least; more with more noise); without one, also this many minutes and degrees.
constexpr double MIN_RISE_LEARNED = 0.3;
constexpr double MIN_RISE_LEARNED_SDS = 3;
constexpr double MIN_MINUTES_LEARNED = 1;
// A heat-up that rose less than this share of what the learned room rose by the same minute is
// not heating as it did: no estimate.
constexpr double NOT_HEATING_SHARE = 0.3;
constexpr double NOT_HEATING_NEEDS = 4;  // once it rose this many times the rise the noise hides
constexpr double MIN_RISE_ALONE = 2.0;
constexpr double MIN_RISE_ALONE_SDS = 6;
constexpr double MIN_MINUTES_ALONE = 3.0;
// How far a half minute's point may stray from the curve (the model's own shortcomings
// included), in degrees, at least.
constexpr double POINT_SD = 0.3;
// A heat-up is recorded with its constants only if its fitted part rose this much over this
// long, and the curve fits it this closely (degrees, at least; more with noise).
constexpr double MIN_RISE_RECORDED = 10.0;
constexpr double MIN_MINUTES_RECORDED = 5.0;
constexpr double MAX_RECORD_RMS = 1.0;
constexpr double RECORD_ASYMPTOTE_SD = 60;
constexpr double RECORD_LOG_HEATER_SD = 1.5;
// Beyond this the estimate says nothing useful.
constexpr double MAX_MINUTES_LEFT = 600;
constexpr int MAX_CURVE_POINTS = 1200;
constexpr int MAX_FIT_POINTS = 160;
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

// The state of one heat-up between readings.
struct THeatUpSession::TState {
  THeatUpSmoother Smoother;
  QDateTime Start;        // when the heater was seen switched on
  QDateTime LastReading;  // time of the last reading of this heat-up
  double Minutes = 0;     // of the last reading, since Start

  // The fitted part of the heat-up: since the heater went on, or since the temperature fell
  // for good, or left the set point. Its points' minutes count from Origin, which a door's
  // lost time moves later.
  QVector<THeatPoint> Points;
  double Origin = 0;
  bool Fresh = true;  // the part began with the heater switched on
  double PartStart = 0;
  double PartStartTemp = 0;
  // The highest smoothed temperature of the part (since the last fall), and its lowest.
  double Peak = -INFINITY;
  double PartLow = INFINITY;
  // Where the heat-up's first part started: its first fitted point (DayFirst) once there is one,
  // as a recorded rise starts; its lowest smoothed temperature before.
  double DayStart = INFINITY;
  bool DayFirst = false;
  double PeakAt = 0;
  double PeakSlope = 0;  // the rise per minute when the peak was reached
  double ResumeAt = -1;  // points before this are the recovery of a fall: not fitted
  THeatModel Model;
  THeatRoom SessionRoom;     // fitted to an earlier part of this heat-up
  double ReadyMinutes = -1;  // when the model reaches the ready band; -1: never

  double FallSince = -1;  // below the peak by more than the fall band since then
  bool InDip = false;
  bool ShiftDue = false;  // the time lost to the last fall is yet to be taken
  double DipStart = 0;
  double DipBottom = 0;
  double DipBottomAt = 0;

  bool Ready = false;
  double WithinSince = -1;  // not ready, but the smoothed temperature within the band since
  double LowSince = -1;     // ready, but clearly below the band since then
  bool Armed = false;       // the ready notice is due when ready
  bool Notice = false;
  bool CompletedDone = false;  // this heat-up's record was made (or cannot be)
  bool HasCompleted = false;
  THeatUpRecord Completed;
};

THeatUpSession::THeatUpSession() : F(std::make_unique<TState>()) {}
THeatUpSession::~THeatUpSession() = default;

void THeatUpSession::SetLearned(const THeatLearned& learned) {
  FLearned = learned;
  if (!FLearned.Room.Plausible()) FLearned = THeatLearned();
}

double THeatUpSession::Smoothed() const {
  return F->Smoother.Value();
}

double THeatUpSession::Noise() const {
  return F->Smoother.Noise();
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
    F->Armed = false;
    F->Ready = false;
    return setTemp != setBefore || !SameShown(before, FEstimate);
  }

  // A new heat-up, or the clock was set back under a running one: start afresh.
  if (!FHeaterOn || now < F->LastReading) {
    Start(now, temp, setTemp);
    curveChanged = true;
  }
  TState& s = *F;
  s.Minutes = s.Start.msecsTo(now) / 60000.0;
  s.LastReading = now;
  const bool raised = setTemp > FSetTemp;
  const bool setChanged = setTemp != FSetTemp;
  FSetTemp = setTemp;

  if (FCurve.isEmpty() || FCurve.last().Temp != temp) {
    FCurve.append({s.Minutes, temp});
    Thin(FCurve, MAX_CURVE_POINTS);
    curveChanged = true;
  }
  const bool closed = s.Smoother.Add(s.Minutes, temp);
  const double smoothed = s.Smoother.Value();
  const double below = setTemp - READY_BAND;

  // Ready holds until the set point is raised above the temperature or the temperature falls
  // clearly and for minutes; the thermostat's swings and the noise do not end it.
  if (s.Ready) {
    const double fall =
        std::max(READY_FALL, READY_FALL_NOISE_SDS * s.Smoother.ValueSd()) + FallBand() / 2;
    if (raised && smoothed < below) {
      s.Ready = false;
      s.Armed = true;
      NewPart(false);
    } else if (smoothed < below - fall) {
      if (s.LowSince < 0) s.LowSince = s.Minutes;
      if (s.Minutes - s.LowSince >= SUSTAINED_FALL_MINUTES) {
        s.Ready = false;
        NewPart(false);
      }
    } else {
      s.LowSince = -1;
    }
  }
  if (!s.Ready) {
    if (raised && smoothed < below) s.Armed = true;
    const double margin =
        READY_SDS * s.Smoother.ValueSd() + (s.Smoother.WholeDegrees() ? 0.5 : 0.0);
    // Within the band for a while, or clearly: not one lucky stretch of noise.
    if (smoothed < below + margin) {
      s.WithinSince = -1;
    } else if (s.WithinSince < 0) {
      s.WithinSince = s.Minutes;
    }
    const bool noisy = s.Smoother.Noise() > NOISY;
    if (s.WithinSince >= 0 && (!noisy || s.Minutes - s.WithinSince >= READY_HOLD_MINUTES ||
                               smoothed >= below + margin + READY_CLEARLY)) {
      s.Ready = true;
      s.LowSince = -1;
      s.WithinSince = -1;
      if (s.Armed) s.Notice = true;
      s.Armed = false;
      if (!s.CompletedDone) Complete();
    }
  }
  if (!s.Ready) {
    Track(closed);
    if (setChanged) UpdateReadyMinutes();
  }
  UpdateEstimate();
  return curveChanged || setTemp != setBefore || !SameShown(before, FEstimate);
}

bool THeatUpSession::LinkLost() {
  if (FEstimate.State == THeatEstimate::NONE) return false;
  FEstimate = THeatEstimate();
  return true;
}

bool THeatUpSession::TakeReadyNotice() {
  const bool notice = F->Notice;
  F->Notice = false;
  return notice;
}

bool THeatUpSession::TakeCompleted(THeatUpRecord& record) {
  if (!F->HasCompleted) return false;
  record = F->Completed;
  F->HasCompleted = false;
  return true;
}

void THeatUpSession::Start(const QDateTime& now, double temp, double setTemp) {
  FHeaterOn = true;
  FSetTemp = setTemp;
  FCurve.clear();
  *F = TState();
  F->Start = now;
  F->Armed = temp < setTemp - READY_BAND;
  F->PartStartTemp = temp;
}

// A new fitted part from the last reading on: `fresh` when the heater has just gone on. The
// constants fitted so far stay as this heat-up's own guide.
void THeatUpSession::NewPart(bool fresh) {
  TState& s = *F;
  if (s.Model.Valid) {
    THeatRoom room{s.Model.TauMinutes, s.Model.Asymptote, s.Model.HeaterMinutes, 0, 1};
    if (room.Plausible()) s.SessionRoom = room;
  }
  s.Points.clear();
  s.Origin = s.Minutes;
  s.Fresh = fresh;
  s.PartStart = s.Minutes;
  s.PartStartTemp = s.Smoother.Value();
  s.Peak = s.PartLow = s.PartStartTemp;
  s.PeakAt = s.Minutes;
  s.ResumeAt = -1;
  s.Model = THeatModel();
  s.ReadyMinutes = -1;
  s.InDip = false;
  s.FallSince = -1;
  s.ShiftDue = false;
}

double THeatUpSession::FallBand() const {
  return std::max(
      {FALL_BAND, FALL_NOISE_SDS * F->Smoother.ValueSd(), F->Smoother.WholeDegrees() ? 1.0 : 0.0});
}

// The fitted part while heating: half-minute points while the temperature rises or holds, none
// while it has fallen (a door) and until it climbs at the room's pace again.
void THeatUpSession::Track(bool pointClosed) {
  TState& s = *F;
  const double y = s.Smoother.Value();
  if (!s.InDip) {
    if (s.Smoother.Settled()) s.PartLow = std::min(s.PartLow, y);
    if (s.PartStart == 0 && !s.DayFirst) s.DayStart = s.PartLow;
    // Below the peak by more than the noise explains, and for long enough.
    if (!s.Smoother.Settled() || y >= s.Peak - FallBand()) {
      s.FallSince = -1;
    } else if (s.FallSince < 0) {
      s.FallSince = s.Minutes;
    }
    if (s.FallSince >= 0 && s.Minutes - s.FallSince >= FALL_MINUTES) {
      s.InDip = true;
      s.DipStart = s.FallSince;
      s.DipBottom = y;
      s.DipBottomAt = s.Minutes;
      s.FallSince = -1;
      // The fall may have begun in the last points: they go.
      bool removed = false;
      while (!s.Points.isEmpty() &&
             s.Points.last().Minutes + s.Origin > s.PeakAt - THeatUpSmoother::BUCKET_MINUTES) {
        s.Points.removeLast();
        removed = true;
      }
      if (removed && s.Points.size() >= 3) Refit();
      return;
    }
    if (y > s.Peak && s.Smoother.Settled() && s.FallSince < 0) {
      s.Peak = y;
      s.PeakAt = s.Minutes;
      s.PeakSlope = std::max(s.Smoother.Slope(), 0.0);
    }
    // Nor are points taken while it may be falling.
    if (pointClosed && s.FallSince < 0 && s.Smoother.Point().Minutes >= s.ResumeAt) {
      if (s.ShiftDue) ShiftAfterDip();
      const THeatPoint& p = s.Smoother.Point();
      // The day's start as a recorded rise's is taken: its first fitted point.
      if (s.PartStart == 0 && !s.DayFirst) {
        s.DayFirst = true;
        s.DayStart = p.Temp;
      }
      s.Points.append({p.Minutes - s.Origin, p.Temp});
      Thin(s.Points, MAX_FIT_POINTS);
      Refit();
    }
    return;
  }
  if (y < s.DipBottom) {
    s.DipBottom = y;
    s.DipBottomAt = s.Minutes;
  }
  const double pace =
      s.Model.Valid ? std::max(s.Model.Slope(s.Minutes - s.Origin), 0.0) : s.PeakSlope;
  if (s.Minutes - s.DipBottomAt >= RECOVERED_MINUTES && y > s.DipBottom + FallBand() / 2 &&
      s.Smoother.Slope() <= RECOVERED_SLOPE_SHARE * pace + RECOVERED_SLOPE_EXTRA) {
    EndDip();
  } else if (s.Minutes - s.DipStart > MAX_DIP_MINUTES) {
    NewPart(false);
  }
}

// The fall has recovered: the last of the recovery is left out too, then the curve from before
// goes on, later by the time the room lost.
void THeatUpSession::EndDip() {
  TState& s = *F;
  s.InDip = false;
  s.ResumeAt = s.Minutes + RECOVERY_SKIP_MINUTES;
  s.Peak = s.Smoother.Value();
  s.PeakAt = s.Minutes;
  s.ShiftDue = true;
}

void THeatUpSession::ShiftAfterDip() {
  TState& s = *F;
  s.ShiftDue = false;
  const double y = s.Smoother.Value();
  if (!s.Model.Valid || !(y > s.Model.At(0))) return;
  const double reached = s.Model.MinutesTo(y, 0);
  if (reached < 0) return;
  const double lost = s.Minutes - s.Origin - reached;
  if (lost > 0) s.Origin += std::min(lost, MAX_DIP_SHIFT);
  UpdateReadyMinutes();
}

void THeatUpSession::Refit() {
  TState& s = *F;
  THeatPrior prior;
  if (FLearned.Valid()) {
    prior = LearnedHeatPrior(FLearned.Room, s.PartStartTemp, s.Fresh);
  } else if (s.SessionRoom.Valid()) {
    prior = LearnedHeatPrior(s.SessionRoom, s.PartStartTemp, s.Fresh);
  } else {
    prior = GenericHeatPrior(s.Fresh);
  }
  s.Model = FitHeatModel(s.Points, prior, std::max(POINT_SD, s.Smoother.Noise()));
  UpdateReadyMinutes();
}

// When the ready band will be reached: the time the learned rises took from the smoothed
// temperature now, or without them when the fitted curve, passing through it, gets there.
void THeatUpSession::UpdateReadyMinutes() {
  TState& s = *F;
  s.ReadyMinutes = -1;
  const double learned = LearnedMinutesLeft();
  if (learned >= 0) {
    s.ReadyMinutes = s.Minutes + learned;
    return;
  }
  if (!s.Model.Valid) return;
  const double now = s.Minutes - s.Origin;
  const double slope = s.Model.Slope(now);
  double from = now;
  if (slope > 0.2) from += std::clamp((s.Smoother.Value() - s.Model.At(now)) / slope, -3.0, 3.0);
  const double reached = s.Model.MinutesTo(FSetTemp - READY_BAND, std::max(from, 0.0));
  if (reached < 0) return;
  s.ReadyMinutes = s.Minutes + reached - std::max(from, 0.0);
}

// The minutes the learned rises took from the smoothed temperature now to the ready band, each
// stretched by how today's rise compares with it over the last minutes (the more, the more
// today has risen): their median; negative when none tells.
double THeatUpSession::LearnedMinutesLeft() const {
  const TState& s = *F;
  if (!FLearned.Valid() || FLearned.Rises.isEmpty()) return -1;
  // Where today's rise stands, and stood, on its fitted curve: smoother than single points.
  const auto level = [&s](const THeatPoint& p) {
    return s.Model.Valid ? s.Model.At(p.Minutes) : p.Temp;
  };
  const double y = level({s.Minutes - s.Origin, s.Smoother.Value()});
  const double target = FSetTemp - READY_BAND;
  if (y >= target) return 0;
  QVector<double> lefts;
  // While the stones still warm from cold, the temperature alone does not tell where a heat-up
  // stands, but the minutes since heater on do, on a day that started as cold as a learned one:
  // the time that one took to the set point (moved by the difference of their start).
  const double warm = WARM_UP_CONSTANTS * FLearned.Room.HeaterMinutes;
  if (s.Fresh && s.Minutes - s.Origin < warm) {
    const double start = std::isfinite(s.PartLow) ? s.PartLow : s.PartStartTemp;
    for (const THeatUpRecord& r : FLearned.Rises) {
      if (std::fabs(start - r.Rise.first().Temp) > SAME_START) continue;
      const double ready = RiseTimeAt(r, target + r.Rise.first().Temp - start);
      if (std::isfinite(ready)) lefts.append(std::max(ready - (s.Minutes - s.Origin), 0.0));
    }
    return lefts.isEmpty() ? -1 : Median(lefts);
  }
  QVector<double> alike;  // of the learned rises that started as warm as today's
  for (const THeatUpRecord& r : FLearned.Rises) {
    // A day that started colder or warmer from cold: the ambient air moves the whole curve.
    const bool same = std::fabs(s.DayStart - r.Rise.first().Temp) <= SAME_START;
    const double shift = same ? s.DayStart - r.Rise.first().Temp : 0.0;
    // Nor does the temperature tell where the learned rise itself was still warming its stones.
    const double recordWarm = WARM_UP_CONSTANTS * r.Room.HeaterMinutes;
    if (!(RiseTimeAt(r, y - shift) >= recordWarm)) continue;
    const double left = RiseMinutes(r, y - shift, target - shift);
    if (left < 0) continue;
    double pace = 1;
    if (!s.Points.isEmpty()) {
      const THeatPoint& b = s.Points.last();
      qsizetype i = s.Points.size() - 1;
      while (i > 0 && s.Points[i - 1].Minutes >= std::max(b.Minutes - PACE_MINUTES, warm))
        --i;
      const double ya = level(s.Points[i]), yb = level(b);
      const double then = RiseMinutes(r, ya - shift, yb - shift);
      if (yb - ya >= PACE_MIN_RISE && then > 0.1 && RiseTimeAt(r, ya - shift) >= recordWarm) {
        const double weight = std::min(1.0, (yb - ya) / PACE_FULL_RISE);
        // Each end of the stretch is timed only so closely: a difference of pace the curve cannot
        // resolve is none (taken, it would only carry the small differences of shape between
        // today's fitted curve and the learned rise into the estimate), a larger one counts by
        // what lies beyond it. Most often today heats as the room did: the learned time alone.
        const double minutes = b.Minutes - s.Points[i].Minutes;
        const double resolution = PACE_RESOLUTION_MINUTES / minutes;
        double stretch = minutes / then - 1;
        stretch =
            stretch > 0 ? std::max(stretch - resolution, 0.0) : std::min(stretch + resolution, 0.0);
        pace = std::clamp(1 + weight * stretch, MIN_PACE, MAX_PACE);
      }
    }
    lefts.append(left * pace);
    if (same) alike.append(left * pace);
  }
  // A rise of a day that started much colder or warmer levelled off elsewhere (the ambient air
  // moves the whole curve): when there are rises of a day that started like today's, they alone
  // tell.
  if (!alike.isEmpty()) return Median(alike);
  return lefts.isEmpty() ? -1 : Median(lefts);
}

void THeatUpSession::UpdateEstimate() {
  TState& s = *F;
  FEstimate = THeatEstimate();
  if (s.Ready) {
    FEstimate.State = THeatEstimate::READY;
    return;
  }
  if (s.ReadyMinutes < 0) return;
  const double span = s.Minutes - s.PartStart;
  const double rise = std::isfinite(s.Peak) ? s.Peak - s.PartLow : 0;
  const double sd = s.Smoother.ValueSd();
  const bool guided = FLearned.Valid() || s.SessionRoom.Valid();
  if (guided) {
    if (span < MIN_MINUTES_LEARNED) return;
    // Today's rise must be some of what the learned room had shown by now, once that is clear
    // of the noise (or the heater does not heat); without a learned rise, clear of the noise.
    const double needed = std::max(MIN_RISE_LEARNED, MIN_RISE_LEARNED_SDS * sd);
    if (FLearned.Valid() && s.Fresh && !FLearned.Rises.isEmpty()) {
      const THeatUpRecord& r = FLearned.Rises.first();
      const double expected = RiseTempAt(r, span) - r.Rise.first().Temp;
      if (expected >= NOT_HEATING_NEEDS * needed && rise < NOT_HEATING_SHARE * expected) return;
    } else if (rise < needed) {
      return;
    }
  } else if (span < MIN_MINUTES_ALONE || rise < std::max(MIN_RISE_ALONE, MIN_RISE_ALONE_SDS * sd)) {
    return;
  }
  const double left = std::max(s.ReadyMinutes - s.Minutes, 0.0);
  if (left > MAX_MINUTES_LEFT) return;

  FEstimate.State = THeatEstimate::HEATING;
  FEstimate.MinutesLeft = left;
  FEstimate.ReadyAt = s.Start.addMSecs(qint64((s.Minutes + left) * 60000));
  // The curve ahead, through the smoothed temperature now (a straight line without a fitted
  // curve yet).
  const double now = s.Minutes - s.Origin;
  const double y = s.Smoother.Value();
  const double shift = s.Model.Valid ? y - s.Model.At(now) : 0;
  const double target = FSetTemp - READY_BAND;
  FEstimate.Projection.reserve(PROJECTION_STEPS + 1);
  for (int i = 0; i <= PROJECTION_STEPS; ++i) {
    const double share = double(i) / PROJECTION_STEPS;
    const double t = s.Minutes + left * share;
    double temp = y + (target - y) * share;
    if (s.Model.Valid && i > 0 && i < PROJECTION_STEPS)
      temp = std::min(s.Model.At(t - s.Origin) + shift * (1 - share), target);
    FEstimate.Projection.append({t, temp});
  }
}

// The heat-up reached its set temperature: its record, with the constants fitted to its whole
// rise when it was one rise from heater on and those are plausible.
void THeatUpSession::Complete() {
  TState& s = *F;
  s.CompletedDone = true;
  if (FCurve.isEmpty() || FCurve.first().Temp >= FSetTemp - READY_BAND) return;
  THeatRoom room;
  if (s.Fresh && s.PartStart == 0 && s.Points.size() >= 6 &&
      s.Peak - s.PartStartTemp >= MIN_RISE_RECORDED &&
      s.Points.last().Minutes - s.Points.first().Minutes >= MIN_MINUTES_RECORDED) {
    // Loosely guided: the whole rise tells the constants.
    THeatPrior prior = GenericHeatPrior(false);
    prior.AsymptoteSd = RECORD_ASYMPTOTE_SD;
    prior.LogHeaterSd = RECORD_LOG_HEATER_SD;
    const double sd = std::max(POINT_SD, s.Smoother.Noise());
    const THeatModel model = FitHeatModel(s.Points, prior, sd);
    const THeatRoom fitted{model.TauMinutes, model.Asymptote, model.HeaterMinutes, 0, 0};
    if (model.Valid && fitted.Plausible() && model.Asymptote > s.Smoother.Value() + READY_BAND &&
        HeatModelRms(model, s.Points) <= std::max(MAX_RECORD_RMS, 2 * s.Smoother.Noise()))
      room = fitted;
  }
  THeatUpRecord& r = s.Completed;
  r.Started = s.Start.toUTC();
  r.StartTemp = FCurve.first().Temp;
  r.EndTemp = s.Smoother.Value();
  r.SetTemp = FSetTemp;
  r.Minutes = s.Minutes;
  r.Room = room;
  r.Rise.clear();
  if (room.Valid()) {
    // The rise as its points show it, each the mean of its neighbours within two points.
    for (qsizetype i = 0; i < s.Points.size(); ++i) {
      const qsizetype lo = std::max<qsizetype>(i - 2, 0), hi = std::min(i + 2, s.Points.size() - 1);
      const qsizetype half = std::min(i - lo, hi - i);  // centred: as many either side
      double sum = 0;
      for (qsizetype j = i - half; j <= i + half; ++j)
        sum += s.Points[j].Temp;
      r.Rise.append({s.Points[i].Minutes, sum / (2 * half + 1)});
    }
    while (r.Rise.size() > THeatUpRecord::MAX_RISE_POINTS)
      Thin(r.Rise, THeatUpRecord::MAX_RISE_POINTS);
  }
  s.HasCompleted = true;
}
