// The plan's accuracy on the heat-up benchmark's rooms, as figures beside its table (they do not
// decide its exit status): in each room without a door or a set-point change, with one earlier
// heat-up learned, a heat-up planned PLAN_AHEAD_MINUTES ahead, re-planned at every reading until
// its start and switched on at the first reading from the start on; the time the sensor (without
// its noise) comes within 1 degree of the set point against the chosen time. Target: never late,
// and early by at most the plan's margin plus PLAN_EARLY_SLACK minutes.
#pragma once

#include <vector>

#include "HeatModel.h"
#include "HeatPlan.h"
#include "HeatUpCase.h"

inline constexpr int PLAN_AHEAD_MINUTES = 120;
inline constexpr double PLAN_EARLY_SLACK = 3;  // minutes early beyond the margin
inline constexpr int PLAN_WORK_TIME = 360;     // the controller's work time, minutes

// A heat-up planned PLAN_AHEAD_MINUTES ahead and carried out as the planned start does it: the
// plan worked out anew at every reading (the room, off, at its start temperature), the heater
// switched on at the first reading from the start on.
struct TPlanRun {
  TPlanStatus status = PLAN_NO_READINGS;
  double startMinutes = 0;   // the planned start, minutes from when the plan was made
  double onMinutes = 0;      // the heater went on
  double readyMinutes = -1;  // the sensor came within the band; -1: not within MAX_MINUTES
  double margin = 0;         // the plan's margin, minutes
  bool rough = false;

  double Early() const { return PLAN_AHEAD_MINUTES - readyMinutes; }
  bool Met() const {
    return readyMinutes >= 0 && Early() >= 0 && Early() <= margin + PLAN_EARLY_SLACK;
  }
};

// One room's planned heat-up.
struct TPlanRow {
  const char* name;
  TPlanRun run;
};

TPlanRun PlanAhead(const TCase& c, const TPolling& polling, unsigned seed,
                   const THeatLearned& learned);

// Prints the rooms' planned heat-ups with their target lines.
void PrintPlanAccuracy(const std::vector<TPlanRow>& plans);
