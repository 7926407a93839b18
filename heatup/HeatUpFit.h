// Fitting the room's first-order heating curve to readings; used by THeatUpSession.
#pragma once

#include <QVector>

#include "HeatUpSession.h"

// Bounds of the room constant the fit looks within.
inline constexpr double HEAT_FIT_MIN_TAU = 1;
inline constexpr double HEAT_FIT_MAX_TAU = 600;

// Least-squares fit of the curve to `points` (Minutes counted from points[0]). A valid `prior`
// pulls the room constant and the asymptote towards its values, strongly while the points
// cover little of the curve, hardly once they cover much; without one, the points alone decide.
// The work is bounded: a fixed number of passes over the points. Invalid with fewer than two
// points.
THeatModel FitHeatModel(const QVector<THeatPoint>& points, const THeatRoom& prior);
