// The polled readings judged as a signal: a robust straight line through the last readings
// gives the smoothed temperature now and how fast it moves, the scatter about it gives the
// noise, and every half minute one point sums up the readings of that half minute for the fit.
#pragma once

#include <QVector>

#include "HeatModel.h"

class THeatUpSmoother {
 public:
  // The line is fitted to the readings of the last WINDOW_MINUTES. When they are fewer than
  // FULL_READINGS (readings seconds apart), it reaches back further for them, up to
  // MAX_WINDOW_MINUTES, so that the line and the noise rest on enough readings; and it keeps
  // MIN_READINGS however far apart they are.
  static constexpr double WINDOW_MINUTES = 0.75;
  static constexpr int FULL_READINGS = 10;
  static constexpr double MAX_WINDOW_MINUTES = 2.5;
  static constexpr int MIN_READINGS = 4;
  // One fit point per this many minutes.
  static constexpr double BUCKET_MINUTES = 0.5;
  // The line judges falls once its readings cover this long (each reading counting for the
  // spacing to its neighbour), and are FULL_READINGS or cover MAX_WINDOW_MINUTES.
  static constexpr double SETTLED_MINUTES = 0.5;

  // Forgets everything: a new heat-up.
  void Clear();

  // A reading at `minutes` since the heater went on. Returns true when it closed a half minute:
  // Point() then holds its summary.
  bool Add(double minutes, double temp);

  // The smoothed temperature at the last reading, its rise in degrees per minute, and how far
  // the smoothed temperature may be off (a standard deviation, from the noise).
  double Value() const { return FValue; }
  double Slope() const { return FSlope; }
  double ValueSd() const { return FValueSd; }
  // The standard deviation of one reading about the smooth curve, quantisation included.
  double Noise() const { return FNoise; }
  // True once the readings have shown to be whole degrees only.
  bool WholeDegrees() const { return FWholeDegrees; }
  // The last closed half minute: its middle time and its robust mean temperature.
  const THeatPoint& Point() const { return FPoint; }
  int Readings() const { return FReadings; }
  // True once the line rests on enough readings to judge a fall by, whatever their spacing.
  bool Settled() const;

 private:
  void FitLine(double now);

  struct TRaw {
    double Minutes;
    double Temp;
  };
  QVector<TRaw> FWindow;  // the readings the line is fitted to
  QVector<TRaw> FBucket;  // the readings of the open half minute
  // A whole-degree sensor without noise of its own: where its reading stepped within the open
  // half minute (the time, and the half degree between the two readings).
  QVector<TRaw> FSteps;
  double FLast = 0;
  double FLastMinutes = 0;
  double FFirstMinutes = 0;
  double FBucketStart = 0;
  THeatPoint FPoint;
  double FValue = 0;
  double FSlope = 0;
  double FValueSd = 0;
  double FNoise = 0;
  int FReadings = 0;
  int FFractional = 0;  // readings with tenths
  bool FWholeDegrees = false;
};
