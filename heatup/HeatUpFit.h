// Fitting the room's heating curve (HeatModel.h) to readings; used by THeatUpSession.
#pragma once

#include <QVector>

#include "HeatModel.h"

// What the fit expects before it sees the readings: each constant's log and its spread, the
// asymptote and its spread, and (SlopeSd above 0) the rise per minute at the first point.
struct THeatPrior {
  double LogTau = 0, LogTauSd = 1;
  double LogHeater = 0, LogHeaterSd = 1;
  double Asymptote = 0, AsymptoteSd = 0;  // AsymptoteSd 0: no expectation
  double Slope = 0, SlopeSd = 0;          // SlopeSd 0: no expectation
};

// The expectation for a room nothing is known of: electric saunas heat their rooms with a
// constant of some 15 to 60 minutes through stones of 3 to 15 minutes (sensor lag included)
// towards 100 to 150 degrees. With `fresh`, the heater has just been switched on cold: the
// temperature starts without a rise.
THeatPrior GenericHeatPrior(bool fresh);
// The expectation from a learned room; `startTemp` is the temperature the fitted part starts at.
THeatPrior LearnedHeatPrior(const THeatRoom& room, double startTemp, bool fresh);

// Maximum a-posteriori fit of THeatModel to `points` (Minutes counted from the model's origin),
// each reading taken to stray by `pointSd` degrees. The work is bounded: a fixed grid over the
// two constants and a fixed refinement, one pass over the points each. Invalid with fewer than
// three points.
THeatModel FitHeatModel(const QVector<THeatPoint>& points, const THeatPrior& prior, double pointSd);

// The root-mean-square distance of the points from the model.
double HeatModelRms(const THeatModel& model, const QVector<THeatPoint>& points);
