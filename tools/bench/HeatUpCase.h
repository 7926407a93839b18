// A room of the heat-up benchmark and how its readings come: what the estimate's table and the
// plan's accuracy (PlanAccuracy.h) run on.
#pragma once

#include <QtGlobal>
#include <random>

#include "SimController.h"

inline constexpr int FAST_POLL_MS = 1500, SLOW_POLL_MS = 6000;
// No heat-up of the benchmark runs longer than this, in minutes.
inline constexpr double MAX_MINUTES = 240;

// How the readings come: `ms` apart, or with `uneven` anywhere from half to one and a half
// times that apart, and now and then (one turn in 15) after three to six missed readings.
struct TPolling {
  int ms = FAST_POLL_MS;
  bool uneven = false;

  qint64 Next(std::mt19937& gen) const {
    if (!uneven) return ms;
    const qint64 gap = std::uniform_int_distribution<qint64>(ms / 2, ms * 3 / 2)(gen);
    if (std::uniform_int_distribution<int>(0, 14)(gen) > 0) return gap;
    return gap * std::uniform_int_distribution<int>(4, 7)(gen);
  }
};

struct TCase {
  const char* name;
  TSimRoom room;
  int setTemp;          // tenths
  double raiseAt = -1;  // minutes after heater on; < 0: never
  int raisedTo = 0;     // tenths
};

inline TSimRoom Room(double tau, double heater, double lag, double noise, bool whole = false,
                     int rise = SimMap::HEATER_RISE, int start = SimMap::ROOM_TEMP,
                     double door = -1) {
  TSimRoom r;
  r.constantMinutes = tau;
  r.heaterMinutes = heater;
  r.sensorLagMinutes = lag;
  r.noise = noise;
  r.wholeDegrees = whole;
  r.rise = rise;
  r.startTemp = start;
  r.ambientTemp = start;
  r.doorAtMinutes = door;
  return r;
}
