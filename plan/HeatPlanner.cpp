#include "HeatPlanner.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

#include "HeatUpSession.h"
#include "Median.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The curve of a room heated from `start` with the heater switched on cold: it starts flat (the
// stones warm first) and rises towards `asymptote` (see THeatModel).
THeatModel ColdStartCurve(double tau, double heater, double asymptote, double start) {
  THeatModel m;
  if (!(tau > 0 && heater > 0)) return m;
  if (std::fabs(tau - heater) < 1e-3 * tau) heater = tau * 0.999;
  const double d = asymptote - start;
  m.Valid = true;
  m.TauMinutes = tau;
  m.HeaterMinutes = heater;
  m.Asymptote = asymptote;
  // At(0) = start and Slope(0) = 0.
  m.RoomPart = -d * tau / (tau - heater);
  m.HeaterPart = d * heater / (tau - heater);
  return m;
}

// The default room's constant: the one that takes it DEFAULT_MINUTES from DEFAULT_FROM to
// DEFAULT_TO less the ready band.
double DefaultTau() {
  static const double tau = [] {
    const double target = THeatPlanner::DEFAULT_TO - THeatUpSession::READY_BAND;
    double lo = THeatPlanner::DEFAULT_HEATER_MINUTES * 1.5, hi = 600;
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      const double t = ColdStartCurve(mid, THeatPlanner::DEFAULT_HEATER_MINUTES,
                                      THeatPlanner::DEFAULT_ASYMPTOTE, THeatPlanner::DEFAULT_FROM)
                           .MinutesTo(target, 0);
      (t >= 0 && t < THeatPlanner::DEFAULT_MINUTES ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  }();
  return tau;
}

// Minutes of a room of these constants from `from` to `to`: a colder start than the room's own
// settles lower by the difference; a warmer one as the room does. INF when it never gets there.
double CurveMinutes(const THeatRoom& room, double roomStart, double from, double to) {
  const double asymptote = room.Asymptote + std::min(0.0, from - roomStart);
  const double t =
      ColdStartCurve(room.TauMinutes, room.HeaterMinutes, asymptote, from).MinutesTo(to, 0);
  return t >= 0 ? t : INF;
}

QDateTime FloorToMinute(const QDateTime& t) {
  const qint64 ms = t.toMSecsSinceEpoch();
  const qint64 floored = ms - ((ms % 60000) + 60000) % 60000;
  return t.addMSecs(floored - ms);
}

QDateTime InSpecOf(const QDateTime& t, const QDateTime& like) {
  switch (like.timeSpec()) {
    case Qt::TimeZone:
      return t.toTimeZone(like.timeZone());
    case Qt::OffsetFromUTC:
      return t.toOffsetFromUtc(like.offsetFromUtc());
    default:
      return t.toTimeSpec(like.timeSpec());
  }
}

}  // namespace

THeatPlanner::THeatPlanner(const THeatLearned& learned) : FLearned(learned) {}

THeatPlanner::TNeed THeatPlanner::Needed(double from, double to) const {
  TNeed need;
  if (to <= from) {
    need.Median = need.Slowest = need.Quickest = 0;
    need.Count = FLearned.Valid() ? std::max(1, int(FLearned.Rises.size())) : 0;
    return need;
  }
  QVector<double> all, alike;
  if (FLearned.Valid() && !FLearned.Rises.isEmpty()) {
    for (const THeatUpRecord& r : FLearned.Rises) {
      const double start = r.Rise.first().Temp;
      const bool same = std::fabs(from - start) <= SAME_START;
      double t = NAN;
      if (same) t = RiseTimeAt(r, to + start - from) - r.Rise.first().Minutes;
      if (!std::isfinite(t)) t = CurveMinutes(r.Room, start, from, to);
      all.append(t);
      if (same) alike.append(t);
    }
  } else if (FLearned.Valid()) {
    all.append(CurveMinutes(FLearned.Room, FLearned.Room.StartTemp, from, to));
  }
  const QVector<double>& used = alike.isEmpty() ? all : alike;
  if (used.isEmpty()) {
    // Nothing learned: the default room, on a curve of the same kind.
    const THeatRoom room{DefaultTau(), DEFAULT_ASYMPTOTE, DEFAULT_HEATER_MINUTES, DEFAULT_FROM, 0};
    const double t = CurveMinutes(room, DEFAULT_FROM, from, to);
    need.Median = need.Slowest = need.Quickest = std::isfinite(t) ? t : -1;
    return need;
  }
  need.Count = int(used.size());
  const double median = Median(used);       // of a list not empty
  if (!std::isfinite(median)) return need;  // most of the learned days would never get there
  need.Median = median;
  need.Slowest = *std::max_element(used.begin(), used.end());
  need.Quickest = *std::min_element(used.begin(), used.end());
  return need;
}

THeatPlan THeatPlanner::Plan(double roomTemp, double setTemp, int workTime,
                             const QDateTime& readyAt, const QDateTime& now) const {
  THeatPlan plan;
  plan.ReadyAt = readyAt;
  if (!readyAt.isValid() || !now.isValid() || !std::isfinite(roomTemp) || !std::isfinite(setTemp) ||
      workTime < 0) {
    plan.Status = PLAN_NO_READINGS;
    return plan;
  }
  if (workTime == 0) {
    plan.Status = PLAN_NO_WORK_TIME;
    return plan;
  }
  const TNeed need = Needed(roomTemp, setTemp - THeatUpSession::READY_BAND);
  plan.Rough = need.Count == 0;
  plan.Learned = need.Count;
  if (need.Median < 0) {
    plan.Status = PLAN_UNREACHABLE;
    return plan;
  }
  const double m = need.Median;
  plan.Minutes = m;
  plan.ShortestMinutes = need.Quickest;
  if (plan.Rough) {
    plan.MarginMinutes = std::max(MIN_MARGIN_MINUTES, ROUGH_MARGIN_SHARE * m);
  } else {
    const double spread = std::min(need.Slowest - m, MAX_SPREAD_SHARE * m);
    plan.MarginMinutes = std::max(MIN_MARGIN_MINUTES, MARGIN_SHARE * m) + std::max(spread, 0.0);
  }
  const auto minutes = [](double v) { return qint64(std::llround(v * 60000)); };
  const QDateTime ideal = readyAt.addMSecs(-minutes(m + plan.MarginMinutes));
  plan.EarliestReady = now.addMSecs(minutes(m));
  if (ideal >= now) {
    plan.Status = PLAN_OK;
    plan.Start = std::max(FloorToMinute(ideal), now);
  } else if (plan.EarliestReady <= readyAt) {
    plan.Status = PLAN_START_NOW;
    plan.Start = FloorToMinute(ideal);
  } else {
    plan.Status = PLAN_TOO_LATE;
    plan.Start = FloorToMinute(ideal);
    plan.LateMinutes = readyAt.msecsTo(plan.EarliestReady) / 60000.0;
  }
  const QDateTime heaterOn = plan.Status == PLAN_OK ? plan.Start : now;
  plan.HeatingEnds = heaterOn.addSecs(qint64(workTime) * 60);
  plan.EndsBeforeReady = plan.HeatingEnds < heaterOn.addMSecs(minutes(m));
  return plan;
}

QDateTime THeatPlanner::ReadyTime(QTime clock, int days, const QDateTime& now) {
  if (!clock.isValid() || !now.isValid()) return {};
  const QDate date = now.date().addDays(days);
  QDateTime t = now;
  t.setDate(date);
  t.setTime(clock);
  // The same clock time read with the offset of the day before: a moment the clock skipped
  // shows later on the clock; the first of a time shown twice shows the same.
  QDateTime dayBefore = now;
  dayBefore.setDate(date.addDays(-1));
  dayBefore.setTime(clock);
  if (!dayBefore.isValid()) return t;
  const QDateTime early =
      InSpecOf(QDateTime(date, clock, Qt::OffsetFromUTC, dayBefore.offsetFromUtc()), now);
  if (!t.isValid()) return early;
  if (early < t && early.date() == date && early.time() == clock) return early;
  return t;
}

QDateTime THeatPlanner::NextReadyTime(QTime clock, const QDateTime& now) {
  const QDateTime today = ReadyTime(clock, 0, now);
  return today.isValid() && today > now ? today : ReadyTime(clock, 1, now);
}
