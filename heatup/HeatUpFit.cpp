#include "HeatUpFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int GRID_TAU = 12;
constexpr int GRID_HEATER = 8;
constexpr int REFINE_ROUNDS = 5;

// The generic room, as logs of minutes and degrees.
constexpr double GENERIC_TAU = 40, GENERIC_LOG_TAU_SD = 0.6;
constexpr double GENERIC_HEATER = 6, GENERIC_LOG_HEATER_SD = 0.8;
constexpr double GENERIC_ASYMPTOTE = 125, GENERIC_ASYMPTOTE_SD = 25;
// A heater switched on cold: the rise per minute at the first point, and its spread.
constexpr double FRESH_SLOPE_SD = 1.0;
// A learned room: how far today's heat-up may differ (the ambient air, the load of the stones).
constexpr double LEARNED_LOG_SD = 0.2, LEARNED_LOG_SD_MANY = 0.15;
constexpr double LEARNED_ASYMPTOTE_SD = 7, LEARNED_ASYMPTOTE_SD_MANY = 5;
// Start temperatures below this are taken for the ambient air: the asymptote moves with them.
constexpr double COLD_START = 40;

struct TTrial {
  double Cost = INFINITY;
  double Asymptote = 0, RoomPart = 0, HeaterPart = 0;
  bool Valid = false;
};

// Solves a 3x3 system by Gaussian elimination with partial pivoting; false when singular.
bool Solve3(double m[3][3], double r[3], double out[3]) {
  for (int c = 0; c < 3; ++c) {
    int p = c;
    for (int i = c + 1; i < 3; ++i)
      if (std::fabs(m[i][c]) > std::fabs(m[p][c])) p = i;
    if (!(std::fabs(m[p][c]) > 1e-12)) return false;
    if (p != c) {
      std::swap(m[p], m[c]);
      std::swap(r[p], r[c]);
    }
    for (int i = c + 1; i < 3; ++i) {
      const double f = m[i][c] / m[c][c];
      for (int j = c; j < 3; ++j)
        m[i][j] -= f * m[c][j];
      r[i] -= f * r[c];
    }
  }
  for (int i = 2; i >= 0; --i) {
    double s = r[i];
    for (int j = i + 1; j < 3; ++j)
      s -= m[i][j] * out[j];
    out[i] = s / m[i][i];
  }
  return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// For fixed constants the curve is linear in its other three parameters: solves for them by
// least squares with the priors and returns the whole cost.
TTrial Trial(const QVector<THeatPoint>& points, double logTau, double logHeater,
             const THeatPrior& prior, double w) {
  TTrial trial;
  const double tau = std::exp(logTau), heater = std::exp(logHeater);
  if (heater > HEAT_MAX_HEATER_SHARE * tau) return trial;
  // Temperatures are taken from the first point's, which keeps the sums' cancellation small.
  const double y0 = points.front().Temp;
  double s1 = 0, s2 = 0, s11 = 0, s12 = 0, s22 = 0, sy = 0, s1y = 0, s2y = 0, syy = 0;
  for (const THeatPoint& p : points) {
    const double x1 = std::exp(-p.Minutes / tau), x2 = std::exp(-p.Minutes / heater);
    const double y = p.Temp - y0;
    s1 += x1;
    s2 += x2;
    s11 += x1 * x1;
    s12 += x1 * x2;
    s22 += x2 * x2;
    sy += y;
    s1y += x1 * y;
    s2y += x2 * y;
    syy += y * y;
  }
  const double n = points.size();
  double m[3][3] = {
      {w * n, w * s1, w * s2}, {w * s1, w * s11, w * s12}, {w * s2, w * s12, w * s22}};
  double r[3] = {w * sy, w * s1y, w * s2y};
  double wa = 0, a0 = 0, ws = 0;
  const double g[3] = {0, -1 / tau, -1 / heater};  // the slope at minute 0, per parameter
  if (prior.AsymptoteSd > 0) {
    wa = 1 / (prior.AsymptoteSd * prior.AsymptoteSd);
    a0 = prior.Asymptote - y0;
    m[0][0] += wa;
    r[0] += wa * a0;
  }
  if (prior.SlopeSd > 0) {
    ws = 1 / (prior.SlopeSd * prior.SlopeSd);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        m[i][j] += ws * g[i] * g[j];
      r[i] += ws * prior.Slope * g[i];
    }
  }
  double th[3] = {};
  if (!Solve3(m, r, th)) return trial;
  const double a = th[0], b1 = th[1], b2 = th[2];
  // Sum of squared residuals from the sums, without another pass over the points.
  const double residual = syy + a * a * n + b1 * b1 * s11 + b2 * b2 * s22 - 2 * a * sy -
                          2 * b1 * s1y - 2 * b2 * s2y + 2 * a * b1 * s1 + 2 * a * b2 * s2 +
                          2 * b1 * b2 * s12;
  const double slope = g[1] * b1 + g[2] * b2;
  const double lt = (logTau - prior.LogTau) / prior.LogTauSd;
  const double lh = (logHeater - prior.LogHeater) / prior.LogHeaterSd;
  trial.Cost = w * std::max(residual, 0.0) + wa * (a - a0) * (a - a0) +
               ws * (slope - prior.Slope) * (slope - prior.Slope) + lt * lt + lh * lh;
  trial.Asymptote = a + y0;
  trial.RoomPart = b1;
  trial.HeaterPart = b2;
  trial.Valid = std::isfinite(trial.Cost);
  return trial;
}

}  // namespace

THeatPrior GenericHeatPrior(bool fresh) {
  THeatPrior p;
  p.LogTau = std::log(GENERIC_TAU);
  p.LogTauSd = GENERIC_LOG_TAU_SD;
  p.LogHeater = std::log(GENERIC_HEATER);
  p.LogHeaterSd = GENERIC_LOG_HEATER_SD;
  p.Asymptote = GENERIC_ASYMPTOTE;
  p.AsymptoteSd = GENERIC_ASYMPTOTE_SD;
  if (fresh) p.SlopeSd = FRESH_SLOPE_SD;
  return p;
}

THeatPrior LearnedHeatPrior(const THeatRoom& room, double startTemp, bool fresh) {
  THeatPrior p = GenericHeatPrior(fresh);
  const bool many = room.Records >= 3;
  p.LogTau = std::log(room.TauMinutes);
  p.LogHeater = std::log(room.HeaterMinutes);
  p.LogTauSd = p.LogHeaterSd = many ? LEARNED_LOG_SD_MANY : LEARNED_LOG_SD;
  p.Asymptote = room.Asymptote;
  // A cold room today and on the learned days: the ambient air differs by the difference.
  if (startTemp < COLD_START && room.StartTemp > 0 && room.StartTemp < COLD_START)
    p.Asymptote += startTemp - room.StartTemp;
  p.AsymptoteSd = many ? LEARNED_ASYMPTOTE_SD_MANY : LEARNED_ASYMPTOTE_SD;
  return p;
}

THeatModel FitHeatModel(const QVector<THeatPoint>& points, const THeatPrior& prior,
                        double pointSd) {
  THeatModel model;
  if (points.size() < 3) return model;
  const double w = 1 / (pointSd * pointSd);
  // The grid covers three spreads either side of the expectation, within the bounds.
  const double tLo = std::max(std::log(HEAT_FIT_MIN_TAU), prior.LogTau - 3 * prior.LogTauSd);
  const double tHi = std::min(std::log(HEAT_FIT_MAX_TAU), prior.LogTau + 3 * prior.LogTauSd);
  const double hLo =
      std::max(std::log(HEAT_FIT_MIN_HEATER), prior.LogHeater - 3 * prior.LogHeaterSd);
  const double hHi =
      std::min(std::log(HEAT_FIT_MAX_HEATER), prior.LogHeater + 3 * prior.LogHeaterSd);
  if (!(tLo <= tHi && hLo <= hHi)) return model;
  const double tStep = (tHi - tLo) / GRID_TAU, hStep = (hHi - hLo) / GRID_HEATER;
  TTrial best;
  double bt = 0, bh = 0;
  for (int i = 0; i <= GRID_TAU; ++i) {
    for (int j = 0; j <= GRID_HEATER; ++j) {
      const double lt = tLo + i * tStep, lh = hLo + j * hStep;
      const TTrial t = Trial(points, lt, lh, prior, w);
      if (t.Valid && t.Cost < best.Cost) {
        best = t;
        bt = lt;
        bh = lh;
      }
    }
  }
  if (!best.Valid) return model;
  // A pattern search around the best grid point, halving its steps.
  double dt = tStep, dh = hStep;
  for (int round = 0; round < REFINE_ROUNDS; ++round) {
    dt /= 2;
    dh /= 2;
    const double ct = bt, ch = bh;
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        if (i == 0 && j == 0) continue;
        const double lt = std::clamp(ct + i * dt, tLo, tHi), lh = std::clamp(ch + j * dh, hLo, hHi);
        const TTrial t = Trial(points, lt, lh, prior, w);
        if (t.Valid && t.Cost < best.Cost) {
          best = t;
          bt = lt;
          bh = lh;
        }
      }
    }
  }
  model.TauMinutes = std::exp(bt);
  model.HeaterMinutes = std::exp(bh);
  model.Asymptote = best.Asymptote;
  model.RoomPart = best.RoomPart;
  model.HeaterPart = best.HeaterPart;
  model.Valid = true;
  return model;
}

double HeatModelRms(const THeatModel& model, const QVector<THeatPoint>& points) {
  if (!model.Valid || points.isEmpty()) return INFINITY;
  double ss = 0;
  for (const THeatPoint& p : points) {
    const double r = p.Temp - model.At(p.Minutes);
    ss += r * r;
  }
  return std::sqrt(ss / points.size());
}
