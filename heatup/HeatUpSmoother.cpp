#include "HeatUpSmoother.h"

#include <algorithm>
#include <cmath>

#include "Median.h"

namespace {

// Readings further than this many (robust) standard deviations from the line are outliers.
constexpr double OUTLIER_SDS = 3;
// The noise estimate follows the scatter of the last readings this slowly (share per reading:
// the noise is a property of each reading, so its estimate follows the readings, not the minutes).
constexpr double NOISE_FOLLOW = 0.05;
// The scatter about the line tells the noise once the line rests on this many readings (three
// beyond the two a line takes).
constexpr int MIN_NOISE_READINGS = 5;
// A window longer than this (readings far more often than polled) is cut.
constexpr int MAX_WINDOW = 240;
// A whole-degree sensor is recognised after this many readings without tenths, over at least this
// long (a temperature that holds still shows no tenths either).
constexpr int WHOLE_DEGREE_READINGS = 10;
constexpr double WHOLE_DEGREE_MINUTES = 0.5;
// A half minute of at least this many readings sums them up without its highest and lowest fifth.
constexpr qsizetype MIN_TRIMMED = 10;
// A whole-degree sensor scattering no more than its rounding does: its steps tell exactly when
// the temperature passed the half degree between them.
constexpr double CLEAN_WHOLE_DEGREE_NOISE = 0.35;

// The time readings cover: their span, widened by one spacing (n readings, n - 1 gaps).
double Covered(qsizetype n, double first, double last) {
  return n > 1 ? (last - first) * double(n) / double(n - 1) : 0;
}

}  // namespace

void THeatUpSmoother::Clear() {
  *this = THeatUpSmoother();
}

bool THeatUpSmoother::Settled() const {
  if (FWindow.size() < MIN_READINGS) return false;
  const double covered = Covered(FWindow.size(), FWindow.first().Minutes, FWindow.last().Minutes);
  return covered >= SETTLED_MINUTES - 1e-9 &&
         (FWindow.size() >= FULL_READINGS || covered >= MAX_WINDOW_MINUTES - 1e-9);
}

bool THeatUpSmoother::Add(double minutes, double temp) {
  if (FReadings == 0) FBucketStart = FFirstMinutes = minutes;
  ++FReadings;
  if (std::fabs(temp - std::round(temp)) > 0.05) ++FFractional;
  FWholeDegrees = FFractional == 0 && FReadings >= WHOLE_DEGREE_READINGS &&
                  Covered(FReadings, FFirstMinutes, minutes) >= WHOLE_DEGREE_MINUTES - 1e-9;

  FWindow.append({minutes, temp});
  qsizetype drop = 0;
  for (; FWindow.size() - drop > MIN_READINGS; ++drop) {
    const double age = minutes - FWindow[drop].Minutes;
    const qsizetype kept = FWindow.size() - drop;
    if (kept <= MAX_WINDOW &&
        (age <= WINDOW_MINUTES || (kept <= FULL_READINGS && age <= MAX_WINDOW_MINUTES)))
      break;
  }
  FWindow.remove(0, drop);
  FitLine(minutes);

  const bool clean = FWholeDegrees && FNoise <= CLEAN_WHOLE_DEGREE_NOISE;
  // The step happened between the two readings: in the middle, as far as they tell.
  if (FReadings > 1 && temp != FLast && clean)
    FSteps.append({(minutes + FLastMinutes) / 2, (temp + FLast) / 2});
  FLast = temp;
  FLastMinutes = minutes;
  bool closed = false;
  if (minutes - FBucketStart >= BUCKET_MINUTES && !FBucket.isEmpty() && clean &&
      !FSteps.isEmpty()) {
    double sumMinutes = 0, sumTemps = 0;
    for (const TRaw& r : FSteps) {
      sumMinutes += r.Minutes;
      sumTemps += r.Temp;
    }
    FPoint = {sumMinutes / FSteps.size(), sumTemps / FSteps.size()};
    FBucket.clear();
    FSteps.clear();
    closed = true;
  } else if (minutes - FBucketStart >= BUCKET_MINUTES && !FBucket.isEmpty()) {
    // The half minute's summary: its mean time and the mean of its middle readings, which on a
    // straight rise is the temperature at that time, and ignores the odd stray reading. Readings
    // seconds apart give a half minute only a few: each of them counts.
    QVector<double> temps;
    double sumMinutes = 0;
    for (const TRaw& r : FBucket) {
      temps.append(r.Temp);
      sumMinutes += r.Minutes;
    }
    std::sort(temps.begin(), temps.end());
    const qsizetype cut = temps.size() >= MIN_TRIMMED ? temps.size() / 5 : 0;
    double sum = 0;
    for (qsizetype i = cut; i < temps.size() - cut; ++i)
      sum += temps[i];
    FPoint = {sumMinutes / FBucket.size(), sum / (temps.size() - 2 * cut)};
    FBucket.clear();
    FSteps.clear();
    closed = true;
  }
  if (FBucket.isEmpty()) FBucketStart = minutes;
  FBucket.append({minutes, temp});
  return closed;
}

// Least squares through the window, again without the readings far off the first line.
void THeatUpSmoother::FitLine(double now) {
  const qsizetype n = FWindow.size();
  const double floor = (FWholeDegrees ? 1.0 : 0.1) / std::sqrt(12.0);
  auto fit = [&](const QVector<bool>& use, double& mt, double& my, double& slope, double& stt) {
    double st = 0, sy = 0;
    int k = 0;
    for (qsizetype i = 0; i < n; ++i) {
      if (!use[i]) continue;
      st += FWindow[i].Minutes;
      sy += FWindow[i].Temp;
      ++k;
    }
    mt = st / k;
    my = sy / k;
    double sty = 0;
    stt = 0;
    for (qsizetype i = 0; i < n; ++i) {
      if (!use[i]) continue;
      const double dt = FWindow[i].Minutes - mt;
      stt += dt * dt;
      sty += dt * (FWindow[i].Temp - my);
    }
    slope = stt > 1e-9 ? sty / stt : 0;
    return k;
  };
  QVector<bool> use(n, true);
  double mt = 0, my = 0, slope = 0, stt = 0;
  fit(use, mt, my, slope, stt);
  int kept = int(n);
  if (n >= 5) {
    QVector<double> residuals(n);
    for (qsizetype i = 0; i < n; ++i)
      residuals[i] = std::fabs(FWindow[i].Temp - my - slope * (FWindow[i].Minutes - mt));
    const double scale = std::max(1.4826 * Median(residuals), floor);
    for (qsizetype i = 0; i < n; ++i)
      use[i] = residuals[i] <= OUTLIER_SDS * scale;
    kept = fit(use, mt, my, slope, stt);
  }
  FValue = my + slope * (now - mt);
  FSlope = slope;
  if (kept >= MIN_NOISE_READINGS) {
    double ss = 0;
    for (qsizetype i = 0; i < n; ++i) {
      if (!use[i]) continue;
      const double r = FWindow[i].Temp - my - slope * (FWindow[i].Minutes - mt);
      ss += r * r;
    }
    const double sd = std::sqrt(ss / (kept - 2));
    FNoise = FNoise > 0 ? (1 - NOISE_FOLLOW) * FNoise + NOISE_FOLLOW * sd : sd;
  }
  FNoise = std::max(FNoise, floor);
  const double dt = now - mt;
  FValueSd = FNoise * std::sqrt(1.0 / kept + (stt > 1e-9 ? dt * dt / stt : 0));
}
