// A heat-up planned for a clock time: when the heater goes on so that the sauna is ready then.
// What THeatPlanner answers; plain data, no behaviour.
#pragma once

#include <QDateTime>

// What became of a plan. Failures are values: every answer carries one of these.
enum TPlanStatus : quint8 {
  PLAN_OK = 0,            // Start lies ahead (or is now): switch the heater on then
  PLAN_START_NOW = 1,     // Start has passed, but the room still makes ReadyAt if heated at once
  PLAN_TOO_LATE = 2,      // the room cannot make ReadyAt: EarliestReady, LateMinutes tell more
  PLAN_NO_WORK_TIME = 3,  // the controller's work time is 0: it would not heat; refused
  PLAN_UNREACHABLE = 4,   // the learned room never gets to the set temperature; refused
  PLAN_NO_READINGS = 5,   // the room or set temperature, the work time or a time is not known
  // Given by the planned start (remote/PlannedStart.h), not the planner:
  PLAN_NOT_CONFIRMED = 6,  // the remote start's safety notice has not been confirmed (yet)
  PLAN_HEATER_ON = 7,      // the heater is on (or being switched on): the sauna heats already
  // The controller's work time ends before the sauna is ready (EndsBeforeReady): kept only when
  // the user confirms it knowing so.
  PLAN_WORK_TIME_SHORT = 8,
};

struct THeatPlan {
  TPlanStatus Status = PLAN_NO_READINGS;
  // No learned heat-up: the minutes come from a conservative default room, not from this one.
  bool Rough = false;
  // How many learned heat-ups the minutes come from (0 when Rough).
  int Learned = 0;

  QDateTime ReadyAt;  // the chosen time
  // When to switch the heater on: ReadyAt less Minutes and Margin, on a whole minute.
  QDateTime Start;
  // Minutes the room needs from its temperature now to the set temperature (less the ready band):
  // the median of what the learned heat-ups took, or the default room's.
  double Minutes = 0;
  // Minutes of safety: a share of Minutes, widened by the spread of the learned heat-ups.
  double MarginMinutes = 0;
  // The quickest of the learned heat-ups (Minutes when Rough): the latest the heater can go on
  // and still make ReadyAt at best is ReadyAt less this.
  double ShortestMinutes = 0;
  // With the heater on now, ready at this time (Now + Minutes).
  QDateTime EarliestReady;
  // PLAN_TOO_LATE: how many minutes after ReadyAt the room can be ready at best.
  double LateMinutes = 0;

  // The controller ends the heating after its work time: this long after the heater goes on
  // (Start, or now when that has passed).
  QDateTime HeatingEnds;
  // ... which comes before the room is expected to be ready: the work time is too short.
  bool EndsBeforeReady = false;

  // The plan can be kept and carried out (at its start or at once).
  bool Usable() const { return Status == PLAN_OK || Status == PLAN_START_NOW; }
};
