// A plan as it is kept while the app runs and across restarts: what the user chose and how far
// it has got. Plain data; TPlanStore reads and writes it.
#pragma once

#include <QDateTime>

enum TStoredPlanState : quint8 {
  STORED_PENDING = 0,  // waiting for its start
  STORED_STARTED = 1,  // the app has switched the heater on for it
  // Its start passed while the app was not running: it is never started by itself; the user
  // starts it or removes it.
  STORED_MISSED = 2,
};

struct TStoredPlan {
  QDateTime ReadyAt;   // the chosen time
  double SetTemp = 0;  // the set temperature it was planned for, degrees
  // Pending: the start as last planned. Started: when the heater was switched on.
  QDateTime Start;
  TStoredPlanState State = STORED_PENDING;

  bool operator==(const TStoredPlan&) const = default;
};
