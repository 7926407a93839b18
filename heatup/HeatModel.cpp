/*
 * Evaluates the two-part heating curve and its slope, and finds when the curve reaches a
 * temperature by a forward scan followed by bisection. Also checks fitted constants against
 * plausible bounds, and reads times and temperatures off a recorded rise by straight-line
 * interpolation, continuing past its end along the room constant alone.
 */
#include "HeatModel.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the model may search beyond the curve for the set temperature, in minutes.
constexpr double MAX_SEARCH_MINUTES = 900;
constexpr double SEARCH_STEP = 0.5;

}  // namespace

double THeatModel::At(double minutes) const {
  return Asymptote + RoomPart * std::exp(-minutes / TauMinutes) +
         HeaterPart * std::exp(-minutes / HeaterMinutes);
}

double THeatModel::Slope(double minutes) const {
  return -RoomPart / TauMinutes * std::exp(-minutes / TauMinutes) -
         HeaterPart / HeaterMinutes * std::exp(-minutes / HeaterMinutes);
}

double THeatModel::MinutesTo(double temp, double from) const {
  if (!Valid) return -1;
  if (At(from) >= temp) return from;
  if (Asymptote <= temp) return -1;  // late on the curve is only ever closer to its asymptote
  // lo stays the last scanned minute still below temp and hi the first at or above it, so the
  // bisection starts from a bracket at most one step wide.
  double lo = from, hi = from;
  for (; hi < from + MAX_SEARCH_MINUTES; hi += SEARCH_STEP) {
    if (At(hi) >= temp) break;
    lo = hi;
  }
  if (At(hi) < temp) return -1;
  // Thirty halvings shrink a half-minute bracket to about 0.5 / 2^30 minutes; hi is returned, so
  // the result always satisfies At(result) >= temp.
  for (int i = 0; i < 30; ++i) {
    const double mid = (lo + hi) / 2;
    (At(mid) >= temp ? hi : lo) = mid;
  }
  return hi;
}

bool THeatRoom::Plausible() const {
  return TauMinutes >= HEAT_ROOM_MIN_TAU && TauMinutes <= HEAT_ROOM_MAX_TAU &&
         HeaterMinutes >= HEAT_FIT_MIN_HEATER && HeaterMinutes <= HEAT_FIT_MAX_HEATER &&
         HeaterMinutes <= HEAT_MAX_HEATER_SHARE * TauMinutes * 1.001 &&
         Asymptote >= HEAT_ROOM_MIN_ASYMPTOTE && Asymptote <= HEAT_ROOM_MAX_ASYMPTOTE;
}

double RiseTimeAt(const THeatUpRecord& record, double temp) {
  const QVector<THeatPoint>& rise = record.Rise;
  if (rise.size() < 2) return NAN;
  if (temp <= rise.front().Temp) return rise.front().Minutes;
  THeatPoint top = rise.front();  // the highest point so far
  // top never reaches temp, because any point that does returns at once, so the divisor below is
  // positive; a dip after a higher point is ignored.
  for (const THeatPoint& p : rise) {
    if (p.Temp >= temp)
      return top.Minutes + (temp - top.Temp) / (p.Temp - top.Temp) * (p.Minutes - top.Minutes);
    if (p.Temp > top.Temp) top = p;
  }
  // Beyond the last point: with asymptote 100, top at 60 degrees and minute 20, tau 30 and temp
  // 80, the result is 20 + 30 * ln(40 / 20), about 40.8 minutes.
  const double a = record.Room.Asymptote;
  if (!record.Room.Valid() || a - temp < 0.5) return NAN;
  return top.Minutes + record.Room.TauMinutes * std::log((a - top.Temp) / (a - temp));
}

double RiseTempAt(const THeatUpRecord& record, double minutes) {
  const QVector<THeatPoint>& rise = record.Rise;
  if (rise.isEmpty()) return NAN;
  if (minutes <= rise.front().Minutes) return rise.front().Temp;
  for (qsizetype i = 1; i < rise.size(); ++i) {
    if (rise[i].Minutes >= minutes) {
      const THeatPoint& a = rise[i - 1];
      return a.Temp +
             (rise[i].Temp - a.Temp) * (minutes - a.Minutes) / (rise[i].Minutes - a.Minutes);
    }
  }
  return rise.last().Temp;
}

double RiseMinutes(const THeatUpRecord& record, double from, double to) {
  const double minutes = RiseTimeAt(record, to) - RiseTimeAt(record, from);
  return std::isfinite(minutes) ? std::max(minutes, 0.0) : -1;
}
