#include "HeatUpFit.h"

#include <cmath>

namespace {

// How far a reading may stray from the curve (quantisation of 0.1 degree, the sensor's lag
// and the room's own stirring), in degrees.
constexpr double READING_SD = 0.2;
// How far a heat-up's constants stray from the learned ones: a factor of about 1.3 on the room
// constant, and some degrees on the asymptote (the ambient temperature differs from day to day).
constexpr double PRIOR_LOG_TAU_SD = 0.25;
constexpr double PRIOR_ASYMPTOTE_SD = 8;

constexpr int GRID_STEPS = 64;
constexpr int REFINE_STEPS = 24;

struct TTrial {
  double Cost = 0;
  double Asymptote = 0;
  double Offset = 0;
  bool Valid = false;
};

// For a fixed room constant the curve is linear in its other two parameters: solves for them
// by least squares (with the prior on the asymptote) and returns the cost.
TTrial Solve(const QVector<THeatPoint>& points, double tau, const THeatRoom& prior) {
  // Temperatures are taken from the first point's, which keeps the sums' cancellation small.
  const double t0 = points.front().Minutes, y0 = points.front().Temp;
  const double w = 1 / (READING_SD * READING_SD);
  double sx = 0, sxx = 0, sy = 0, sxy = 0, syy = 0;
  for (const THeatPoint& p : points) {
    const double x = std::exp(-(p.Minutes - t0) / tau);
    const double y = p.Temp - y0;
    sx += x;
    sxx += x * x;
    sy += y;
    sxy += x * y;
    syy += y * y;
  }
  const double n = points.size();
  // Normal equations of  sum w (y - a - b x)^2 + wa (a - a0)^2  for a (asymptote), b (offset).
  double m11 = w * n, m12 = w * sx, m22 = w * sxx, r1 = w * sy, r2 = w * sxy;
  double wa = 0, a0 = 0, wt = 0, lt0 = 0;
  if (prior.Valid()) {
    wa = 1 / (PRIOR_ASYMPTOTE_SD * PRIOR_ASYMPTOTE_SD);
    a0 = prior.Asymptote - y0;
    wt = 1 / (PRIOR_LOG_TAU_SD * PRIOR_LOG_TAU_SD);
    lt0 = std::log(prior.TauMinutes);
  }
  m11 += wa;
  r1 += wa * a0;
  const double det = m11 * m22 - m12 * m12;
  TTrial trial;
  if (!(std::fabs(det) > 1e-12 * m11 * m22)) return trial;  // the points cannot tell a from b
  trial.Asymptote = (r1 * m22 - r2 * m12) / det;
  trial.Offset = (m11 * r2 - m12 * r1) / det;
  const double a = trial.Asymptote, b = trial.Offset;
  // Sum of squared residuals from the sums, without another pass over the points.
  const double residual = syy + a * a * n + b * b * sxx - 2 * a * sy - 2 * b * sxy + 2 * a * b * sx;
  const double lt = std::log(tau) - lt0;
  trial.Cost = w * std::max(residual, 0.0) + wa * (a - a0) * (a - a0) + wt * lt * lt;
  trial.Asymptote += y0;
  trial.Valid = std::isfinite(trial.Cost);
  return trial;
}

}  // namespace

double THeatModel::At(double minutes) const {
  return Asymptote + Offset * std::exp(-minutes / TauMinutes);
}

double THeatModel::MinutesTo(double temp) const {
  if (!Valid) return -1;
  const double ratio = (temp - Asymptote) / Offset;  // exp(-t / tau)
  if (!(ratio > 0) || ratio > 1) return ratio > 1 ? 0 : -1;
  return -TauMinutes * std::log(ratio);
}

THeatModel FitHeatModel(const QVector<THeatPoint>& points, const THeatRoom& prior) {
  THeatModel model;
  if (points.size() < 2) return model;
  const double lo = std::log(HEAT_FIT_MIN_TAU), hi = std::log(HEAT_FIT_MAX_TAU);
  const double step = (hi - lo) / GRID_STEPS;
  int best = -1;
  TTrial bestTrial;
  for (int i = 0; i <= GRID_STEPS; ++i) {
    const TTrial t = Solve(points, std::exp(lo + i * step), prior);
    if (t.Valid && (best < 0 || t.Cost < bestTrial.Cost)) {
      best = i;
      bestTrial = t;
    }
  }
  if (best < 0) return model;
  // Golden-section search between the neighbours of the best grid point.
  double a = lo + std::max(best - 1, 0) * step, b = lo + std::min(best + 1, GRID_STEPS) * step;
  double bestLogTau = lo + best * step;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  TTrial tc = Solve(points, std::exp(c), prior), td = Solve(points, std::exp(d), prior);
  for (int i = 0; i < REFINE_STEPS; ++i) {
    if (tc.Valid && (!td.Valid || tc.Cost < td.Cost)) {
      b = d;
      d = c;
      td = tc;
      c = b - g * (b - a);
      tc = Solve(points, std::exp(c), prior);
    } else {
      a = c;
      c = d;
      tc = td;
      d = a + g * (b - a);
      td = Solve(points, std::exp(d), prior);
    }
  }
  for (const auto& [logTau, trial] : {std::pair{c, tc}, std::pair{d, td}}) {
    if (trial.Valid && trial.Cost < bestTrial.Cost) {
      bestTrial = trial;
      bestLogTau = logTau;
    }
  }
  model.TauMinutes = std::exp(bestLogTau);
  model.Asymptote = bestTrial.Asymptote;
  model.Offset = bestTrial.Offset;
  model.Valid = std::isfinite(model.Asymptote) && std::isfinite(model.Offset);
  return model;
}
