// The planner at simulated time: when the heater goes on for a sauna ready at a clock time,
// from learned heat-ups or the rough default, and why a plan cannot be made.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>

#include "HeatPlanner.h"

namespace {

const QTimeZone WARSAW("Europe/Warsaw");

QDateTime At(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), WARSAW);
}

// A room heated from `start` with the heater switched on cold: flat at first, then towards the
// asymptote with the room's constant.
THeatModel Curve(double tau, double heater, double asymptote, double start) {
  THeatModel m;
  m.Valid = true;
  m.TauMinutes = tau;
  m.HeaterMinutes = heater;
  m.Asymptote = asymptote;
  m.RoomPart = -(asymptote - start) * tau / (tau - heater);
  m.HeaterPart = (asymptote - start) * heater / (tau - heater);
  return m;
}

// A learned heat-up of that room from `start` to 80 degrees, as the history keeps it.
THeatUpRecord Learned(double tau, double start = 20, double heater = 8, double asymptote = 130) {
  const THeatModel m = Curve(tau, heater, asymptote, start);
  THeatUpRecord r;
  r.StartTemp = start;
  r.SetTemp = 80;
  r.Minutes = m.MinutesTo(79, 0);
  r.EndTemp = 79;
  r.Room = {tau, asymptote, heater, start, 1};
  for (int k = 0; k < THeatUpRecord::MAX_RISE_POINTS; ++k) {
    const double t = r.Minutes * k / (THeatUpRecord::MAX_RISE_POINTS - 1);
    r.Rise.append({t, m.At(t)});
  }
  return r;
}

THeatLearned Room(const QVector<THeatUpRecord>& records) {
  THeatLearned l;
  l.Rises = records;
  l.Room = records.first().Room;
  l.Room.Records = int(records.size());
  return l;
}

double MinutesBetween(const QDateTime& a, const QDateTime& b) {
  return a.msecsTo(b) / 60000.0;
}

}  // namespace

// The start is the chosen time less the minutes the learned heat-up took from today's room to the
// set temperature (less the ready band) and the margin, on a whole minute; the controller ends the
// heating its work time after the start.
TEST(HeatPlanner, StartsFromWhatTheLearnedHeatUpTookFromTodaysRoom) {
  const THeatPlanner planner(Room({Learned(30)}));
  const QDateTime now = At(2026, 12, 12, 12, 0), ready = At(2026, 12, 12, 19, 0);
  const double base = Curve(30, 8, 130, 20).MinutesTo(79, 0);

  const THeatPlan plan = planner.Plan(20, 80, 180, ready, now);
  ASSERT_EQ(plan.Status, PLAN_OK);
  EXPECT_FALSE(plan.Rough);
  EXPECT_EQ(plan.Learned, 1);
  EXPECT_NEAR(plan.Minutes, base, 0.1);
  EXPECT_NEAR(plan.MarginMinutes, std::max(3.0, 0.08 * base), 0.01);
  EXPECT_DOUBLE_EQ(plan.ShortestMinutes, plan.Minutes);
  const double before = MinutesBetween(plan.Start, ready);
  EXPECT_GE(before, plan.Minutes + plan.MarginMinutes);
  EXPECT_LT(before, plan.Minutes + plan.MarginMinutes + 1);
  EXPECT_EQ(plan.Start.time().second(), 0);
  EXPECT_EQ(plan.HeatingEnds, plan.Start.addSecs(180 * 60));
  EXPECT_FALSE(plan.EndsBeforeReady);
  EXPECT_EQ(plan.ReadyAt, ready);

  // A room a few degrees warmer: the learned rise moved up by the difference (the stones start
  // cold all the same); a lower set temperature is reached sooner.
  const THeatPlan warm = planner.Plan(24, 80, 180, ready, now);
  EXPECT_NEAR(warm.Minutes, Curve(30, 8, 130, 20).MinutesTo(75, 0), 0.1);
  EXPECT_LT(warm.Minutes, base - 2);
  EXPECT_LT(planner.Plan(20, 70, 180, ready, now).Minutes, base - 5);
  // A much colder room than on the learned day: the room's curve from there, settling lower by
  // the difference, so it takes longer than the same rise of degrees would.
  const THeatPlan cold = planner.Plan(8, 80, 180, ready, now);
  EXPECT_NEAR(cold.Minutes, Curve(30, 8, 118, 8).MinutesTo(79, 0), 0.1);
  EXPECT_GT(cold.Minutes, base + 5);
  EXPECT_LT(cold.Start, plan.Start);

  // A room already at the set temperature needs no heating, only the margin.
  const THeatPlan hot = planner.Plan(80, 80, 180, ready, now);
  EXPECT_EQ(hot.Status, PLAN_OK);
  EXPECT_DOUBLE_EQ(hot.Minutes, 0);
  EXPECT_DOUBLE_EQ(hot.MarginMinutes, THeatPlanner::MIN_MARGIN_MINUTES);
}

// The median day times the plan; the margin covers the slowest day seen (within a bound). Days
// that started far colder or warmer do not count while some started like today.
TEST(HeatPlanner, MarginComesFromTheSpreadOfPastHeatUps) {
  const auto minutes = [](double tau) { return Curve(tau, 8, 130, 20).MinutesTo(79, 0); };
  const struct {
    QVector<double> taus;
    double median, slowest, quickest;
  } cases[] = {
      {{30}, minutes(30), minutes(30), minutes(30)},
      {{26, 40, 30}, minutes(30), minutes(40), minutes(26)},
      {{30, 31, 29, 28, 150}, minutes(30), minutes(150), minutes(28)},  // spread bounded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taus.size());
    QVector<THeatUpRecord> records;
    for (double tau : c.taus)
      records.append(Learned(tau));
    records.append(Learned(20, 3));  // a cold winter's day, quicker per degree: left out
    const THeatPlan plan = THeatPlanner(Room(records))
                               .Plan(20, 80, 240, At(2026, 12, 12, 19, 0), At(2026, 12, 12, 8, 0));
    ASSERT_EQ(plan.Status, PLAN_OK);
    EXPECT_EQ(plan.Learned, c.taus.size());
    EXPECT_NEAR(plan.Minutes, c.median, 0.3);
    EXPECT_NEAR(plan.ShortestMinutes, c.quickest, 0.3);
    const double spread = std::min(c.slowest - c.median, 0.5 * c.median);
    EXPECT_NEAR(plan.MarginMinutes, std::max(3.0, 0.08 * c.median) + spread, 0.3);
  }
}

// With nothing learned: 60 minutes from 20 to 80 degrees, scaled along a sauna's curve, with a
// wider margin, said to be rough. A set temperature such a room never reaches is refused.
TEST(HeatPlanner, NothingLearnedPlansRoughlyOnAConservativeDefault) {
  const THeatPlanner planner;
  const QDateTime now = At(2026, 12, 12, 12, 0), ready = At(2026, 12, 12, 19, 0);
  const THeatPlan plan = planner.Plan(20, 80, 180, ready, now);
  ASSERT_EQ(plan.Status, PLAN_OK);
  EXPECT_TRUE(plan.Rough);
  EXPECT_EQ(plan.Learned, 0);
  EXPECT_NEAR(plan.Minutes, 60, 0.05);
  EXPECT_NEAR(plan.MarginMinutes, 9, 0.01);
  EXPECT_EQ(plan.Start, At(2026, 12, 12, 17, 51));

  const double warmLow = planner.Plan(30, 60, 180, ready, now).Minutes;
  const double coldHigh = planner.Plan(12, 90, 180, ready, now).Minutes;
  EXPECT_GT(warmLow, 15);
  EXPECT_LT(warmLow, 40);
  EXPECT_GT(coldHigh, 80);
  EXPECT_LT(coldHigh, 150);

  EXPECT_EQ(planner.Plan(20, 135, 180, ready, now).Status, PLAN_UNREACHABLE);
  // A learned room that levels off below the set temperature refuses it too.
  EXPECT_EQ(THeatPlanner(Room({Learned(30, 20, 8, 95)})).Plan(20, 110, 180, ready, now).Status,
            PLAN_UNREACHABLE);
}

// Too close: said at once with the earliest ready time; a start that has just passed while the
// room can still make the time means "start now".
TEST(HeatPlanner, TooLateSaysTheEarliestReadyTime) {
  const THeatPlanner planner(Room({Learned(30)}));
  const QDateTime ready = At(2026, 12, 12, 19, 0);
  const double m = Curve(30, 8, 130, 20).MinutesTo(79, 0);
  const double margin = std::max(3.0, 0.08 * m);

  const QDateTime late = ready.addSecs(-30 * 60);
  const THeatPlan tooLate = planner.Plan(20, 80, 180, ready, late);
  ASSERT_EQ(tooLate.Status, PLAN_TOO_LATE);
  EXPECT_FALSE(tooLate.Usable());
  EXPECT_NEAR(MinutesBetween(late, tooLate.EarliestReady), m, 0.01);
  EXPECT_NEAR(tooLate.LateMinutes, m - 30, 0.01);
  EXPECT_EQ(tooLate.HeatingEnds, late.addSecs(180 * 60));  // were it started now

  const QDateTime tight = ready.addMSecs(-qint64((m + margin / 2) * 60000));
  const THeatPlan startNow = planner.Plan(20, 80, 180, ready, tight);
  EXPECT_EQ(startNow.Status, PLAN_START_NOW);
  EXPECT_TRUE(startNow.Usable());
  EXPECT_LT(startNow.Start, tight);
  EXPECT_LE(startNow.EarliestReady, ready);
  EXPECT_EQ(startNow.HeatingEnds, tight.addSecs(180 * 60));

  // A chosen time already past today is too late as well.
  EXPECT_EQ(planner.Plan(20, 80, 180, ready, ready.addSecs(60)).Status, PLAN_TOO_LATE);
}

TEST(HeatPlanner, RefusesWithoutWorkTimeOrReadingsAndTellsAShortWorkTime) {
  const THeatPlanner planner(Room({Learned(30)}));
  const QDateTime now = At(2026, 12, 12, 12, 0), ready = At(2026, 12, 12, 19, 0);
  EXPECT_EQ(planner.Plan(20, 80, 0, ready, now).Status, PLAN_NO_WORK_TIME);
  EXPECT_EQ(planner.Plan(20, 80, -1, ready, now).Status, PLAN_NO_READINGS);
  EXPECT_EQ(planner.Plan(NAN, 80, 180, ready, now).Status, PLAN_NO_READINGS);
  EXPECT_EQ(planner.Plan(20, NAN, 180, ready, now).Status, PLAN_NO_READINGS);
  EXPECT_EQ(planner.Plan(20, 80, 180, QDateTime(), now).Status, PLAN_NO_READINGS);

  const THeatPlan shortWork = planner.Plan(20, 80, 30, ready, now);
  EXPECT_EQ(shortWork.Status, PLAN_OK);
  EXPECT_TRUE(shortWork.EndsBeforeReady);
  EXPECT_EQ(shortWork.HeatingEnds, shortWork.Start.addSecs(30 * 60));
}

// Today or tomorrow, across midnight: the start may fall on the day before the ready time.
TEST(HeatPlanner, ChosenTimeTodayOrTomorrowAcrossMidnight) {
  const QDateTime evening = At(2026, 12, 12, 23, 30);
  EXPECT_EQ(THeatPlanner::NextReadyTime(QTime(23, 45), evening), At(2026, 12, 12, 23, 45));
  EXPECT_EQ(THeatPlanner::NextReadyTime(QTime(0, 30), evening), At(2026, 12, 13, 0, 30));
  EXPECT_EQ(THeatPlanner::NextReadyTime(QTime(23, 30), evening), At(2026, 12, 13, 23, 30));
  EXPECT_EQ(THeatPlanner::ReadyTime(QTime(19, 0), 1, evening), At(2026, 12, 13, 19, 0));
  // New Year's Eve into the next year.
  EXPECT_EQ(THeatPlanner::ReadyTime(QTime(1, 0), 1, At(2026, 12, 31, 22, 0)), At(2027, 1, 1, 1, 0));

  const THeatPlanner planner;  // 60 + 9 minutes
  const QDateTime ready = THeatPlanner::NextReadyTime(QTime(0, 30), At(2026, 12, 12, 21, 0));
  const THeatPlan plan = planner.Plan(20, 80, 180, ready, At(2026, 12, 12, 21, 0));
  ASSERT_EQ(plan.Status, PLAN_OK);
  EXPECT_EQ(plan.Start, At(2026, 12, 12, 23, 21));
  EXPECT_EQ(plan.HeatingEnds, At(2026, 12, 13, 2, 21));
}

// On the days the clocks change, the heating takes its minutes in real time: the start's clock
// time moves by the hour. A clock time the day skips is the time after the change; one the day
// has twice is the first.
TEST(HeatPlanner, DaylightSavingChangeCountsRealMinutes) {
  const THeatPlanner planner;  // 60 + 9 minutes
  // Summer time begins at 02:00 on the last Sunday of March: 03:30 is 69 real minutes after 01:21.
  const QDateTime spring = At(2026, 3, 29, 3, 30);
  ASSERT_EQ(spring.offsetFromUtc(), 7200);
  const THeatPlan s = planner.Plan(20, 80, 180, spring, At(2026, 3, 28, 22, 0));
  ASSERT_EQ(s.Status, PLAN_OK);
  EXPECT_EQ(s.Start.time(), QTime(1, 21));
  EXPECT_EQ(s.Start.offsetFromUtc(), 3600);
  EXPECT_EQ(s.Start.msecsTo(spring), 69 * 60000);
  const QDateTime skipped = THeatPlanner::ReadyTime(QTime(2, 30), 1, At(2026, 3, 28, 22, 0));
  EXPECT_EQ(skipped, At(2026, 3, 29, 3, 30));

  // Summer time ends at 03:00 on the last Sunday of October, the clock going back to 02:00.
  const QDateTime twice = THeatPlanner::ReadyTime(QTime(2, 30), 1, At(2026, 10, 24, 22, 0));
  EXPECT_EQ(twice.offsetFromUtc(), 7200);
  EXPECT_EQ(twice.toUTC(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
  const QDateTime autumn = At(2026, 10, 25, 3, 30);  // standard time
  ASSERT_EQ(autumn.offsetFromUtc(), 3600);
  const THeatPlan a = planner.Plan(20, 80, 180, autumn, At(2026, 10, 24, 22, 0));
  ASSERT_EQ(a.Status, PLAN_OK);
  EXPECT_EQ(a.Start.time(), QTime(2, 21));
  EXPECT_EQ(a.Start.offsetFromUtc(), 3600);  // the second 02:21, an hour after the first
  EXPECT_EQ(a.Start.msecsTo(autumn), 69 * 60000);
  const THeatPlan b = planner.Plan(20, 80, 180, At(2026, 10, 25, 3, 0), At(2026, 10, 24, 22, 0));
  EXPECT_EQ(b.Start.time(), QTime(2, 51));
  EXPECT_EQ(b.Start.offsetFromUtc(), 7200);  // the first 02:51
}
