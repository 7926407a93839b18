#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "HeatUpHistory.h"
#include "HeatUpSession.h"
#include "SimController.h"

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

TSimRoom Sauna(double tau, double heater, double lag, double noise, bool whole = false) {
  TSimRoom r;
  r.constantMinutes = tau;
  r.heaterMinutes = heater;
  r.sensorLagMinutes = lag;
  r.noise = noise;
  r.wholeDegrees = whole;
  return r;
}

struct TCheck {
  double minute;
  TState state;
  double share = 0;  // > 0: the minutes left within this share of the true ones, or `floor`
  double floor = 0;
};

// A heat-up of the simulated sauna, polled as the program polls it, and what the estimate must
// say at some minutes.
struct THeatUp {
  const char* name;
  TSimRoom room;
  std::vector<TCheck> checks;
  int setTemp = 800;  // tenths
  double raiseAt = -1;
  int raisedTo = 0;
  double offFrom = -1, offTo = -1;  // the heater off in [offFrom, offTo)
  double gapFrom = -1, gapTo = -1;  // no readings in [gapFrom, gapTo): the link is down
  bool learned = false;             // one earlier heat-up of the room is learned

  int SetAt(double minutes) const {
    return raiseAt >= 0 && minutes >= raiseAt ? raisedTo : setTemp;
  }
  bool OnAt(double minutes) const { return !(minutes >= offFrom && minutes < offTo); }
};

// Drives the simulated sauna through the heat-up's set points and heater switches.
class TDriven {
 public:
  TDriven(const THeatUp& h, const TSimRoom& room) : FHeatUp(h), FSim(1, {}, room) {
    FSim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(h.setTemp));
    FSim.WriteRegister(SimMap::REG_COMMAND, SimMap::CMD_HEATER);
  }
  // To `minutes` since the heater went on.
  void To(double minutes) {
    const long long second = std::llround(minutes * 60);
    for (; FSecond < second; ++FSecond) {
      const double m = FSecond / 60.0;
      FSim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(FHeatUp.SetAt(m)));
      if (FHeatUp.OnAt(m) != FSim.Coil(SimMap::COIL_HEATER))
        FSim.WriteRegister(SimMap::REG_COMMAND, SimMap::CMD_HEATER);
      FSim.AdvanceSimulatedSeconds(1);
    }
  }
  const TSimController& Sim() const { return FSim; }

 private:
  const THeatUp& FHeatUp;
  TSimController FSim;
  long long FSecond = 0;
};

// Minutes from `minutes` until the sensor, without its noise, reaches the ready band of the set
// point then; -1: not within four hours.
double TrueMinutesLeft(const THeatUp& h, double minutes) {
  TSimRoom room = h.room;
  room.noise = 0;
  TDriven twin(h, room);
  const double band = h.SetAt(minutes) / 10.0 - THeatUpSession::READY_BAND;
  for (double t = minutes; t < minutes + 240; t += 1.0 / 60) {
    twin.To(t);
    if (twin.Sim().SensorTemp() >= band) return t - minutes;
  }
  return -1;
}

// One heat-up of the room fed to a session: the history that learns it.
THeatLearned LearnOne(const TSimRoom& room, QTemporaryDir& dir) {
  THeatUp earlier{"earlier", room, {}};
  earlier.room.seed = 7;
  earlier.room.doorAtMinutes = -1;
  TDriven sim(earlier, earlier.room);
  THeatUpSession session;
  THeatUpHistory history(dir.filePath(QStringLiteral("heatups.json")));
  THeatUpRecord record;
  for (double t = 0; t < 240 && !session.TakeCompleted(record); t += POLL) {
    sim.To(t);
    session.Reading(At(t), sim.Sim().Reg(SimMap::REG_TEMP) / 10.0, 80, true);
  }
  history.Add(record);
  return history.Learned();
}

}  // namespace

// The estimate on heat-ups of the simulated sauna: slow to start while the stones warm, then
// the room's pace, levelling off; a lagging sensor, noise, tenths or whole degrees. With nothing
// learned it is within 20 % (or 2 minutes) from minute 10; with one earlier heat-up learned,
// within 10 % (or 1.5 minutes) from minute 5; and it says nothing when it cannot know.
TEST(HeatUpSession, EstimatesSaunaHeatUpsWithinTheirBoundsOrSaysNothing) {
  const double A = 0.20, AF = 2, L = 0.10, LF = 1.5;  // nothing learned; learned
  TSimRoom door = Sauna(30, 8, 1, 0.3);
  door.doorAtMinutes = 15;
  TSimRoom cold = Sauna(35, 10, 1, 0.3);
  cold.startTemp = cold.ambientTemp = 120;
  cold.rise = 1100;
  TSimRoom weak = Sauna(25, 8, 1, 0.2);
  weak.rise = 500;  // settles at 71.5
  TSimRoom broken = Sauna(30, 8, 1, 0.3);
  broken.rise = 0;
  const std::vector<THeatUp> table = {
      {.name = "clean tenths, nothing learned",
       .room = Sauna(30, 8, 1, 0),
       .checks = {{2, TState::NONE},
                  {10, TState::HEATING, A, AF},
                  {20, TState::HEATING, A, AF},
                  {35, TState::HEATING, A, AF},
                  {42, TState::READY}}},
      {.name = "noise 0.5, lag 2, nothing learned",
       .room = Sauna(45, 12, 2, 0.5),
       .checks = {{10, TState::HEATING, A, AF},
                  {30, TState::HEATING, A, AF},
                  {55, TState::HEATING, A, AF},
                  {64, TState::READY}}},
      {.name = "whole degrees, noise 0.3, nothing learned",
       .room = Sauna(35, 10, 1.5, 0.3, true),
       .checks = {{10, TState::HEATING, A, AF}, {30, TState::HEATING, A, AF}}},
      {.name = "noise 0.5, lag 2, one learned",
       .room = Sauna(45, 12, 2, 0.5),
       .checks = {{0.5, TState::NONE},
                  {5, TState::HEATING, L, LF},
                  {20, TState::HEATING, L, LF},
                  {45, TState::HEATING, L, LF}},
       .learned = true},
      {.name = "whole degrees, one learned",
       .room = Sauna(30, 8, 1, 0.2, true),
       .checks = {{5, TState::HEATING, L, LF}, {25, TState::HEATING, L, LF}},
       .learned = true},
      {.name = "door opened at 15 minutes, one learned",
       .room = door,
       .checks = {{14, TState::HEATING, L, LF},
                  {16, TState::HEATING, L, LF},
                  {18, TState::HEATING, L, LF},
                  {25, TState::HEATING, L, LF}},
       .learned = true},
      {.name = "door opened at 15 minutes, nothing learned",
       .room = door,
       .checks = {{16, TState::HEATING, A, AF}, {20, TState::HEATING, A, AF}}},
      {.name = "set point raised from 70 to 90 at 20 minutes, one learned",
       .room = Sauna(30, 8, 1, 0.3),
       .checks = {{15, TState::HEATING, L, LF},
                  {21, TState::HEATING, L, LF},
                  {40, TState::HEATING, L, LF}},
       .setTemp = 700,
       .raiseAt = 20,
       .raisedTo = 900,
       .learned = true},
      {.name = "cold start from 12 to 90, one learned",
       .room = cold,
       .checks = {{5, TState::HEATING, L, LF}, {40, TState::HEATING, L, LF}},
       .setTemp = 900,
       .learned = true},
      {.name = "link gap",
       .room = Sauna(30, 8, 1, 0.3),
       .checks = {{9.9, TState::HEATING}, {12, TState::NONE}, {15, TState::HEATING, A, AF}},
       .gapFrom = 10,
       .gapTo = 14},
      {.name = "heater off for 3 minutes and on again",
       .room = Sauna(30, 8, 1, 0.3),
       .checks = {{9.9, TState::HEATING},
                  {11, TState::NONE},
                  {14, TState::NONE},
                  {25, TState::HEATING, A, AF}},
       .offFrom = 10,
       .offTo = 13},
      {.name = "never rises (heater broken), one learned",
       .room = broken,
       .checks = {{10, TState::NONE}, {30, TState::NONE}},
       .learned = true},
      {.name = "levels off below the set temperature (heater too weak)",
       .room = weak,
       .checks = {{45, TState::NONE}, {90, TState::NONE}}},
  };
  for (const THeatUp& h : table) {
    SCOPED_TRACE(h.name);
    QTemporaryDir dir;
    THeatUpSession session;
    if (h.learned) {
      TSimRoom earlier = h.room;
      if (h.room.rise == 0) earlier.rise = SimMap::HEATER_RISE;  // it worked before
      session.SetLearned(LearnOne(earlier, dir));
      ASSERT_TRUE(session.Learned().Valid());
    }
    TDriven sim(h, h.room);
    const double end = h.checks.back().minute;
    std::size_t next = 0;
    bool gap = false;
    for (double t = 0; next < h.checks.size() && t <= end + POLL; t += POLL) {
      sim.To(t);
      if (t >= h.gapFrom && t < h.gapTo) {
        if (!gap) session.LinkLost();
        gap = true;
      } else {
        gap = false;
        session.Reading(At(t), sim.Sim().Reg(SimMap::REG_TEMP) / 10.0,
                        sim.Sim().Reg(SimMap::REG_SET_TEMP) / 10.0,
                        sim.Sim().Coil(SimMap::COIL_HEATER));
      }
      for (; next < h.checks.size() && h.checks[next].minute <= t; ++next) {
        const TCheck& c = h.checks[next];
        SCOPED_TRACE(testing::Message() << "at minute " << c.minute);
        const THeatEstimate e = session.Estimate();
        EXPECT_EQ(e.State, c.state);
        if (c.share <= 0 || e.State != TState::HEATING) continue;
        const double truth = TrueMinutesLeft(h, t);
        EXPECT_NEAR(e.MinutesLeft, truth, std::max(c.share * truth, c.floor));
        EXPECT_LE(std::abs(e.ReadyAt.msecsTo(At(t + e.MinutesLeft))), 1);
        ASSERT_FALSE(e.Projection.isEmpty());
        // From the last reading (the curve keeps only readings that changed) to ready.
        EXPECT_GE(e.Projection.first().Minutes, session.Curve().last().Minutes);
        EXPECT_NEAR(e.Projection.last().Minutes - e.Projection.first().Minutes, e.MinutesLeft,
                    1e-6);
        EXPECT_NEAR(e.Projection.last().Temp, h.SetAt(t) / 10.0 - THeatUpSession::READY_BAND, 0.05);
      }
    }
    EXPECT_EQ(next, h.checks.size());
  }
}

// The program reads the temperature once per turn of its request cycle: 1.5 s apart from a quick
// controller, several seconds from a gateway answering late, now and then with a few readings
// missed. The same heat-up read at each such spacing gives an estimate by minute 10 within the
// nothing-learned bound, one ready notice, and a record with plausible constants.
TEST(HeatUpSession, EstimatesAndRecordsAtAnySpacingOfTheReadings) {
  // Seconds to the next reading, given a draw of the generator.
  struct TSpacing {
    const char* name;
    std::function<double(std::mt19937&)> next;
  };
  const std::vector<TSpacing> spacings = {
      {"1.5 s", [](std::mt19937&) { return 1.5; }},
      {"6 s", [](std::mt19937&) { return 6.0; }},
      {"12 s", [](std::mt19937&) { return 12.0; }},
      {"uneven, 1 to 10 s, now and then 3 to 6 readings missed",
       [](std::mt19937& g) {
         const double gap = std::uniform_real_distribution<double>(1, 10)(g);
         if (std::uniform_int_distribution<int>(0, 14)(g) > 0) return gap;
         return gap * std::uniform_int_distribution<int>(4, 7)(g);
       }},
  };
  const THeatUp h{"noise 0.3, lag 1", Sauna(30, 8, 1, 0.3), {}};
  const double truthAt10 = TrueMinutesLeft(h, 10);
  ASSERT_GT(truthAt10, 20);
  for (const TSpacing& spacing : spacings) {
    SCOPED_TRACE(spacing.name);
    std::mt19937 gen(11);
    TDriven sim(h, h.room);
    THeatUpSession session;
    THeatUpRecord record;
    bool checked = false, completed = false;
    int notices = 0;
    for (double t = 0; t < 90; t += spacing.next(gen) / 60) {
      sim.To(t);
      session.Reading(At(t), sim.Sim().Reg(SimMap::REG_TEMP) / 10.0, 80, true);
      notices += session.TakeReadyNotice();
      completed = session.TakeCompleted(record) || completed;
      if (!checked && t >= 10) {
        checked = true;
        const THeatEstimate e = session.Estimate();
        EXPECT_EQ(e.State, TState::HEATING) << "at minute " << t;
        const double truth = TrueMinutesLeft(h, t);
        if (e.State == TState::HEATING) {
          EXPECT_NEAR(e.MinutesLeft, truth, std::max(0.2 * truth, 2.0)) << "at minute " << t;
        }
      }
    }
    EXPECT_TRUE(checked);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(completed);
    if (!completed) continue;
    EXPECT_TRUE(record.Room.Valid());
    EXPECT_TRUE(record.Room.Plausible());
    EXPECT_NEAR(record.Room.TauMinutes, 45, 10);
    EXPECT_NEAR(record.Room.Asymptote, 130, 20);
    EXPECT_NEAR(RiseMinutes(record, 40, 70), TrueMinutesLeft(h, 0) * 0.5, 5);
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

// Noisy readings that hover at the set point: no notice while the true temperature stays just
// short of the band, then one notice, and "ready" never flips back while the thermostat holds
// the room and the readings scatter, in tenths and in whole degrees.
TEST(HeatUpSession, ReadyIsSteadyOnNoisyReadingsAtTheSetPoint) {
  const struct {
    const char* name;
    double noise;
    bool whole;
  } cases[] = {{"tenths, noise 0.3", 0.3, false},
               {"tenths, noise 0.5", 0.5, false},
               {"whole degrees, noise 0.3", 0.3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, c.noise);
    const auto reading = [&](double truth) {
      const double r = truth + noise(random);
      return c.whole ? std::round(r) : Reported(r);
    };
    THeatUpSession s;
    double t = 0;
    int notices = 0, flips = 0;
    // Up to 78.8, then hovering there for 20 minutes: 0.2 short of the band.
    for (; t < 60; t += POLL) {
      const double truth = std::min(21.5 + 2 * t, 78.8);
      s.Reading(At(t), reading(truth), 80, true);
      if (s.TakeReadyNotice()) ++notices;
      ASSERT_NE(s.Estimate().State, TState::READY) << "at minute " << t;
    }
    EXPECT_EQ(notices, 0);
    // Then up to the set point and held there within half a degree by the thermostat.
    bool ready = false;
    for (; t < 120; t += POLL) {
      const double truth = std::min(78.8 + 0.5 * (t - 60), 80.0) + 0.5 * std::sin(t);
      s.Reading(At(t), reading(truth), 80, true);
      if (s.TakeReadyNotice()) {
        ++notices;
        EXPECT_GE(truth, 79.0) << "at minute " << t;
      }
      if (s.Estimate().State == TState::READY) ready = true;
      if (ready && s.Estimate().State != TState::READY) ++flips;
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(flips, 0);
  }
}

// A completed heat-up yields its record once, with the constants and the rise of the room it
// heated: those of a noisy sauna are plausible and near the simulated room's; a first-order room
// is one without stones.
TEST(HeatUpSession, CompletedHeatUpIsRecordedOnceWithPlausibleConstants) {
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
  ASSERT_TRUE(record.Room.Valid());
  EXPECT_TRUE(record.Room.Plausible());
  // A room without stones, seen up to 79 of the 130 degrees it heads for, leaves its constants
  // loosely told (two curves fit it as well); its rise is what it was.
  EXPECT_GT(record.Room.Asymptote, 100);
  EXPECT_NEAR(RiseMinutes(record, 40, 70), 20 * std::log(90.0 / 60), 0.2);
  EXPECT_GE(record.Rise.size(), 20);
  EXPECT_LE(record.Rise.size(), THeatUpRecord::MAX_RISE_POINTS);

  // A noisy sauna with stones: 30-minute room, 8-minute stones, the sensor a minute late.
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole degrees" : "tenths");
    TSimRoom room = Sauna(30, 8, 1, 0.5, whole);
    THeatUp h{"noisy", room, {}};
    TDriven sim(h, room);
    THeatUpSession noisy;
    bool completed = false;
    for (t = 0; t < 120 && !completed; t += POLL) {
      sim.To(t);
      noisy.Reading(At(t), sim.Sim().Reg(SimMap::REG_TEMP) / 10.0, 80, true);
      completed = noisy.TakeCompleted(record);
    }
    ASSERT_TRUE(completed);
    ASSERT_TRUE(record.Room.Valid());
    EXPECT_TRUE(record.Room.Plausible());
    // Seen at the sensor, the coupled masses heat with constants of 45 and 5.4 minutes (the
    // eigenvalues of the simulated pair), the sensor's minute on top of the faster one.
    EXPECT_NEAR(record.Room.TauMinutes, 45, 8);
    EXPECT_NEAR(record.Room.HeaterMinutes, 6.5, 3.5);
    EXPECT_NEAR(record.Room.Asymptote, 130, 15);
    EXPECT_NEAR(RiseMinutes(record, 40, 70), TrueMinutesLeft(h, 0) * 0.5, 5);
  }

  // A heat-up that starts at the set temperature is not one.
  THeatUpSession warm;
  for (t = 0; t < 10; t += POLL)
    warm.Reading(At(t), 79.5, 80, true);
  EXPECT_FALSE(warm.TakeCompleted(record));
}

// Learned constants a sauna cannot have are not used; several heat-ups of a room estimate at
// least as well as one.
TEST(HeatUpSession, LearnsOnlyPlausibleRoomsAndFiveHeatUpsAtLeastAsWellAsOne) {
  THeatUpSession s;
  const THeatRoom implausible[] = {
      {490, 648, 5, 20, 5},  // a fragment's first-order fit
      {30, 130, 0, 20, 1},   // no stones' constant: an older record
      {2, 130, 1, 20, 1},    // faster than any room
      {30, 30, 5, 20, 1},    // never warmer than a summer day
      {30, 130, 25, 20, 1},  // stones as slow as the room
  };
  for (const THeatRoom& room : implausible) {
    s.SetLearned({room, {}});
    EXPECT_FALSE(s.Learned().Valid()) << room.TauMinutes << " " << room.Asymptote;
  }

  // A room learned from one heat-up, and from five (a little warmer or colder each day).
  const TSimRoom room = Sauna(35, 10, 1.5, 0.4);
  QTemporaryDir dir;
  THeatUpHistory history(dir.filePath(QStringLiteral("heatups.json")));
  THeatLearned one;
  for (int k = 0; k < 5; ++k) {
    THeatUp earlier{"earlier", room, {}};
    earlier.room.seed = 20 + k;
    earlier.room.startTemp = earlier.room.ambientTemp = 200 + 10 * k;
    TDriven sim(earlier, earlier.room);
    THeatUpSession session;
    THeatUpRecord record;
    for (double t = 0; t < 240 && !session.TakeCompleted(record); t += POLL) {
      sim.To(t);
      session.Reading(At(t), sim.Sim().Reg(SimMap::REG_TEMP) / 10.0, 80, true);
    }
    ASSERT_TRUE(record.Room.Plausible());
    history.Add(record);
    if (k == 0) one = history.Learned();
  }
  const THeatLearned five = history.Learned();
  ASSERT_EQ(one.Room.Records, 1);
  ASSERT_EQ(five.Room.Records, 5);
  // Three days heated with each, the minutes off every 2.5 minutes from minute 5.
  double errors[2] = {};
  int count = 0;
  const THeatLearned* learned[2] = {&one, &five};
  for (const unsigned seed : {97u, 98u, 99u}) {
    THeatUp today{"today", room, {}};
    today.room.seed = seed;
    for (int i = 0; i < 2; ++i) {
      TDriven sim(today, today.room);
      THeatUpSession session;
      session.SetLearned(*learned[i]);
      for (double t = 0; t < 50; t += POLL) {
        sim.To(t);
        session.Reading(At(t), sim.Sim().Reg(SimMap::REG_TEMP) / 10.0, 80, true);
        if (std::fmod(t + 1e-9, 2.5) < POLL && t >= 5) {
          const double truth = TrueMinutesLeft(today, t);
          if (truth <= 0) continue;
          ASSERT_EQ(session.Estimate().State, TState::HEATING) << "at minute " << t;
          errors[i] += std::fabs(session.Estimate().MinutesLeft - truth);
          ++count;
        }
      }
    }
  }
  // Both are within seconds on average here: five no worse than one, beyond a few seconds.
  const double checks = count / 2.0;
  EXPECT_LE(errors[1] / checks, 0.5);
  EXPECT_LE(errors[1] / checks, errors[0] / checks + 0.05) << "one: " << errors[0] / checks;
}
