#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "HeatUpSession.h"

namespace {

using TState = THeatEstimate::TState;

// A room heating as a first-order system from `from` (at minute t0) towards `to`.
double Curve(double t, double from, double to, double tau, double t0 = 0) {
  return to - (to - from) * std::exp(-(t - t0) / tau);
}
double Room(double t) {
  return Curve(t, 21.5, 130, 20);
}
// As the controller reports it: in tenths of a degree.
double Reported(double temp) {
  return std::round(temp * 10) / 10;
}

constexpr double POLL = 1.5 / 60;  // minutes between readings
const QDateTime T0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

QDateTime At(double minutes) {
  return T0.addMSecs(qint64(std::llround(minutes * 60000)));
}

struct TCheck {
  double minute;
  TState state;
  double tolerance = 0;  // > 0: the minutes left must be within this share of the true ones
};

// A recorded heat-up: what the controller reports minute by minute, and what the estimate must
// say at some of those minutes.
struct TRecorded {
  const char* name;
  std::function<double(double)> temp;
  std::vector<TCheck> checks;
  std::function<double(double)> setTemp = [](double) { return 80.0; };
  std::function<bool(double)> heaterOn = [](double) { return true; };
  double gapFrom = -1, gapTo = -1;  // no readings in [gapFrom, gapTo): the link is down
  THeatRoom learned{};
};

// Minutes from `t` until the reported temperature first reaches the set temperature of `t`.
double TrueMinutesLeft(const TRecorded& r, double t) {
  const double target = r.setTemp(t) - THeatUpSession::READY_BAND;
  for (double u = t; u < t + 600; u += POLL) {
    if (Reported(r.temp(u)) >= target) return u - t;
  }
  return -1;
}

}  // namespace

TEST(HeatUpSession, EstimatesRecordedCurvesOrSaysNothing) {
  const std::vector<TRecorded> table = {
      {.name = "steady heating",
       .temp = Room,
       .checks = {{1, TState::NONE},
                  {3, TState::HEATING, 0.10},
                  {5, TState::HEATING, 0.05},
                  {10, TState::HEATING, 0.05},
                  {15.5, TState::READY}}},
      {.name = "steady heating, the room learned before",
       .temp = Room,
       .checks = {{0.5, TState::HEATING, 0.20}, {1, TState::HEATING, 0.05}},
       .learned = {20, 130}},
      {.name = "set temperature raised mid-way",
       .temp = Room,
       .checks = {{5, TState::HEATING, 0.05},
                  {8.1, TState::HEATING, 0.05},
                  {15, TState::HEATING, 0.05}},
       .setTemp = [](double t) { return t < 8 ? 70.0 : 90.0; }},
      {.name = "set temperature lowered below the temperature",
       .temp = Room,
       .checks = {{5, TState::HEATING, 0.05}, {8.1, TState::READY}},
       .setTemp = [](double t) { return t < 8 ? 90.0 : 50.0; }},
      {.name = "heater switched off and on",
       .temp =
           [](double t) {
             if (t < 6) return Room(t);
             if (t < 10) return Curve(t, Room(6), 21.5, 20, 6);
             return Curve(t, Curve(10, Room(6), 21.5, 20, 6), 130, 20, 10);
           },
       .checks = {{5, TState::HEATING},
                  {8, TState::NONE},
                  {10.5, TState::NONE},
                  {15, TState::HEATING, 0.05}},
       .heaterOn = [](double t) { return t < 6 || t >= 10; }},
      {.name = "link gap",
       .temp = Room,
       .checks = {{4.9, TState::HEATING, 0.05}, {8, TState::NONE}, {12.1, TState::HEATING, 0.05}},
       .gapFrom = 5,
       .gapTo = 12},
      {.name = "door opened",
       .temp =
           [](double t) {
             if (t < 8) return Room(t);
             if (t < 9) return Room(8) - 8 * (t - 8);  // the door stands open for a minute
             return Curve(t, Room(8) - 8, 130, 20, 9);
           },
       .checks = {{7, TState::HEATING}, {8.7, TState::NONE}, {10.5, TState::HEATING, 0.10}}},
      {.name = "never rises",
       .temp = [](double) { return 21.5; },
       .checks = {{10, TState::NONE}, {30, TState::NONE}}},
      {.name = "never rises, the room learned before",
       .temp = [](double) { return 21.5; },
       .checks = {{10, TState::NONE}, {30, TState::NONE}},
       .learned = {20, 130}},
      {.name = "stops rising halfway (heater failed)",
       .temp = [](double t) { return Room(std::min(t, 8.0)); },
       .checks = {{6, TState::HEATING}, {25, TState::NONE}}},
      {.name = "levels off below the set temperature (heater too weak)",
       .temp = [](double t) { return Curve(t, 21.5, 75, 20); },
       .checks = {{15, TState::NONE}, {40, TState::NONE}}},
  };
  for (const TRecorded& r : table) {
    SCOPED_TRACE(r.name);
    THeatUpSession session;
    session.SetLearned(r.learned);
    const double end = r.checks.back().minute;
    std::size_t next = 0;
    bool gap = false;
    for (double t = 0; next < r.checks.size() && t <= end + POLL; t += POLL) {
      if (t >= r.gapFrom && t < r.gapTo) {
        if (!gap) session.LinkLost();
        gap = true;
      } else {
        gap = false;
        session.Reading(At(t), Reported(r.temp(t)), r.setTemp(t), r.heaterOn(t));
      }
      for (; next < r.checks.size() && r.checks[next].minute <= t; ++next) {
        const TCheck& c = r.checks[next];
        SCOPED_TRACE(testing::Message() << "at minute " << c.minute);
        const THeatEstimate e = session.Estimate();
        EXPECT_EQ(e.State, c.state);
        if (c.tolerance <= 0 || e.State != TState::HEATING) continue;
        const double truth = TrueMinutesLeft(r, t);
        EXPECT_NEAR(e.MinutesLeft, truth, c.tolerance * truth + 0.05);
        EXPECT_LE(std::abs(e.ReadyAt.msecsTo(At(t + e.MinutesLeft))), 1);
        ASSERT_FALSE(e.Projection.isEmpty());
        EXPECT_NEAR(e.Projection.first().Minutes, session.Curve().last().Minutes, POLL * 1.01);
        EXPECT_NEAR(e.Projection.last().Temp, r.setTemp(t) - THeatUpSession::READY_BAND, 0.05);
      }
    }
    EXPECT_EQ(next, r.checks.size());
  }
}

// The curve restarts with each heat-up; readings that show nothing new change nothing.
TEST(HeatUpSession, CurveGrowsOnlyWithNewTemperaturesAndRestartsWithTheHeater) {
  THeatUpSession s;
  EXPECT_TRUE(s.Reading(At(0), 21.5, 80, false)) << "the set temperature is shown";
  EXPECT_FALSE(s.Reading(At(0), 21.5, 80, false));
  EXPECT_TRUE(s.Curve().isEmpty());
  EXPECT_TRUE(s.Reading(At(0), 21.5, 80, true));
  EXPECT_FALSE(s.Reading(At(POLL), 21.5, 80, true)) << "nothing shown changed";
  EXPECT_TRUE(s.Reading(At(2 * POLL), 21.6, 80, true));
  EXPECT_TRUE(s.Reading(At(3 * POLL), 21.6, 85, true)) << "the set temperature is shown";
  EXPECT_EQ(s.SetTemp(), 85);
  ASSERT_EQ(s.Curve().size(), 2);
  EXPECT_DOUBLE_EQ(s.Curve()[1].Minutes, 2 * POLL);
  EXPECT_EQ(s.Curve()[1].Temp, 21.6);

  // Heated for 5 minutes: an estimate; a reading in the same minute changes nothing shown.
  double t = 3 * POLL;
  while (t < 5) {
    t += POLL;
    s.Reading(At(t), Reported(Room(t)), 85, true);
  }
  ASSERT_EQ(s.Estimate().State, TState::HEATING);
  EXPECT_FALSE(s.Reading(At(t + 1.0 / 600), Reported(Room(t)), 85, true));
  EXPECT_TRUE(s.LinkLost());
  EXPECT_EQ(s.Estimate().State, TState::NONE);
  EXPECT_FALSE(s.LinkLost());

  // Heater off: no estimate, the curve stays; on again: a new curve from the new start.
  EXPECT_FALSE(s.Reading(At(6), 40, 85, false)) << "no estimate was shown since the link loss";
  EXPECT_EQ(s.Estimate().State, TState::NONE);
  EXPECT_FALSE(s.Curve().isEmpty());
  EXPECT_TRUE(s.Reading(At(7), 39, 85, true));
  ASSERT_EQ(s.Curve().size(), 1);
  EXPECT_EQ(s.Curve()[0].Minutes, 0);
  EXPECT_EQ(s.Curve()[0].Temp, 39);

  // A clock set back restarts the heat-up; garbage readings are ignored.
  EXPECT_TRUE(s.Reading(At(8), 40, 85, true));
  EXPECT_TRUE(s.Reading(At(3), 41, 85, true));
  EXPECT_EQ(s.Curve().size(), 1);
  EXPECT_FALSE(s.Reading(QDateTime(), 50, 85, true));
  EXPECT_FALSE(s.Reading(At(9), std::nan(""), 85, true));
  EXPECT_EQ(s.Curve().size(), 1);
}

TEST(HeatUpSession, CurveStaysBoundedOverAnEveningOfThermostatCycles) {
  THeatUpSession s;
  for (double t = 0; t < 8 * 60; t += POLL) {
    // Up to the set point, then wavering 0.5 degree around it every couple of readings.
    const double temp = t < 16 ? Room(t) : 80 + 0.5 * std::sin(t * 40);
    s.Reading(At(t), Reported(temp), 80, true);
  }
  EXPECT_LE(s.Curve().size(), 1200);
  EXPECT_EQ(s.Curve().first().Temp, 21.5);
  EXPECT_NEAR(s.Curve().last().Minutes, 8 * 60, 0.1);
  EXPECT_EQ(s.Estimate().State, TState::READY);
}

// Once per heat-up: not again while the temperature wavers around the set point or the door
// lets it fall; again after the heater is switched on anew or the set point is raised.
TEST(HeatUpSession, ReadyNoticeOncePerHeatUp) {
  THeatUpSession s;
  double t = 0;
  int notices = 0;
  auto run = [&](double minutes, const std::function<double(double)>& temp, double set = 80,
                 bool on = true) {
    for (const double end = t + minutes; t < end; t += POLL) {
      s.Reading(At(t), Reported(temp(t)), set, on);
      if (s.TakeReadyNotice()) ++notices;
    }
    return notices;
  };
  EXPECT_EQ(run(15, Room), 0);
  EXPECT_EQ(run(2, Room), 1) << "reached 79 at about 15.1 minutes";
  EXPECT_FALSE(s.TakeReadyNotice());
  EXPECT_EQ(run(30, [](double u) { return 79.5 + 1.5 * std::sin(u); }), 1) << "wavering";
  // A steady temperature for some minutes.
  auto hold = [&](double minutes, double temp, double set = 80, bool on = true) {
    return run(
        minutes, [temp](double) { return temp; }, set, on);
  };
  EXPECT_EQ(hold(5, 60), 1) << "door opened";
  EXPECT_EQ(hold(5, 80), 1);

  EXPECT_EQ(hold(5, 85, 90), 1) << "set point raised";
  EXPECT_EQ(hold(5, 90, 90), 2) << "and reached";
  EXPECT_EQ(hold(10, 90, 90, false), 2) << "heater off";
  EXPECT_EQ(hold(10, 90, 90), 2) << "on again, but already there";
  hold(1, 70, 80, false);
  const double start = t;
  EXPECT_EQ(run(20, [&](double u) { return Curve(u, 70, 130, 20, start); }), 3) << "new heat-up";
}

// A completed heat-up yields its record once, with the constants of the room it heated.
TEST(HeatUpSession, CompletedHeatUpIsRecordedOnceWithItsRoomConstants) {
  THeatUpSession s;
  THeatUpRecord record;
  double t = 0;
  for (; s.Estimate().State != TState::READY && t < 60; t += POLL) {
    EXPECT_FALSE(s.TakeCompleted(record));
    s.Reading(At(t), Reported(Room(t)), 80, true);
  }
  ASSERT_TRUE(s.TakeCompleted(record));
  EXPECT_FALSE(s.TakeCompleted(record));
  EXPECT_EQ(record.Started, T0);
  EXPECT_EQ(record.StartTemp, 21.5);
  EXPECT_GE(record.EndTemp, 79);
  EXPECT_EQ(record.SetTemp, 80);
  EXPECT_NEAR(record.Minutes, 15.1, 0.1);
  EXPECT_NEAR(record.Room.TauMinutes, 20, 1);
  EXPECT_NEAR(record.Room.Asymptote, 130, 3);

  // A heat-up that starts at the set temperature is not one.
  THeatUpSession warm;
  for (t = 0; t < 10; t += POLL)
    warm.Reading(At(t), 79.5, 80, true);
  EXPECT_FALSE(warm.TakeCompleted(record));
}
