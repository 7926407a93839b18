// Plans a heat-up for a chosen clock time from what the room's earlier heat-ups took: when to
// switch the heater on so that the sauna is ready then, with a margin of safety, or why it
// cannot be planned. Plain logic on times given to it; no timers, no I/O.
#pragma once

#include <QDateTime>
#include <QTime>

#include "HeatModel.h"
#include "HeatPlan.h"

// The minutes a heat-up needs come from each of the latest learned heat-ups (THeatLearned::Rises,
// as THeatUpHistory::Learned gives them), from the room's temperature now to the set temperature
// less THeatUpSession::READY_BAND, as the heat-up's own estimate counts "ready":
//
// - a heat-up that started within SAME_START degrees of today's room: the minutes its recorded
//   rise took from heater on to the target moved by the difference of the two starts (the
//   ambient air moves the whole curve; the stones start cold either way);
// - one that started further off: its fitted constants (room, stones, asymptote) as a curve
//   that starts flat at today's temperature, as a heater switched on cold does; a colder room
//   than then settles lower by the difference (colder ambient air), a warmer one as then (a
//   room still warm from an earlier heat-up, its ambient air no warmer): never quicker than the
//   room is.
//
// When some learned heat-ups started within SAME_START degrees of today, they alone count. The
// median of those minutes is the plan's; the margin is MARGIN_SHARE of it (at least
// MIN_MARGIN_MINUTES) plus how much longer than the median the slowest of them took (at most
// MAX_SPREAD_SHARE of the median), so the plan covers the slowest day seen. With nothing learned
// the plan is rough: a default room that takes DEFAULT_MINUTES from DEFAULT_FROM to DEFAULT_TO
// degrees, on the same curve, with ROUGH_MARGIN_SHARE of margin.
class THeatPlanner {
 public:
  static constexpr double SAME_START = 5;
  static constexpr double MARGIN_SHARE = 0.08;
  static constexpr double MIN_MARGIN_MINUTES = 3;
  static constexpr double MAX_SPREAD_SHARE = 0.5;
  static constexpr double DEFAULT_MINUTES = 60;
  static constexpr double DEFAULT_FROM = 20;
  static constexpr double DEFAULT_TO = 80;
  static constexpr double ROUGH_MARGIN_SHARE = 0.15;
  // The default room's stones' constant and asymptote; its room constant is what makes it take
  // DEFAULT_MINUTES.
  static constexpr double DEFAULT_HEATER_MINUTES = 8;
  static constexpr double DEFAULT_ASYMPTOTE = 130;

  // `learned`: the room as the history teaches it (invalid: nothing learned, rough plans).
  explicit THeatPlanner(const THeatLearned& learned = {});

  // The plan for a sauna ready at `readyAt`, at `now`: the room at `roomTemp`, the set
  // temperature `setTemp` (degrees; NaN when not known), the controller's work time `workTime`
  // (register 55, in the controller's unit, minutes; negative when not known). The start is
  // counted back from `readyAt` in absolute time, so a daylight-saving change in between moves
  // the clock time of the start, not the minutes.
  THeatPlan Plan(double roomTemp, double setTemp, int workTime, const QDateTime& readyAt,
                 const QDateTime& now) const;

  // The minutes the room needs from `from` to `to` degrees with the heater switched on cold (no
  // ready band taken off): the median, the slowest and the quickest of the learned heat-ups'
  // minutes and how many there were, or the default room's (count 0). Negative minutes: the
  // room does not get there.
  struct TNeed {
    double Median = -1, Slowest = -1, Quickest = -1;
    int Count = 0;
  };
  TNeed Needed(double from, double to) const;

  // The chosen clock time `days` days after the date of `now` (0: today, 1: tomorrow), in the
  // time zone of `now`. A clock time the day skips (summer time begins) is taken as the moment it
  // would have been on the clock before the change (02:30 becomes 03:30); one the day has twice
  // (summer time ends) is the first of the two, so the sauna is ready rather early than late.
  static QDateTime ReadyTime(QTime clock, int days, const QDateTime& now);
  // Today at `clock` while that lies ahead of `now`, else tomorrow.
  static QDateTime NextReadyTime(QTime clock, const QDateTime& now);

 private:
  THeatLearned FLearned;
};
