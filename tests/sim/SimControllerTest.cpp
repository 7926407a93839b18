/*
 * Unit tests that drive TSimController directly, with no network, through its register writes,
 * coil reads and simulated clock. Register values are in tenths of a degree where temperatures are
 * concerned, while SensorTemp() returns degrees; several tests compare the two by dividing by 10.
 * TLoggedController captures every log line so a test can check the exact text a command produced.
 * SensorMinutes and MinuteReaching sample a heating run minute by minute and find when a
 * temperature was first reached, so that different rooms can be compared by arrival time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SimController.h"

using namespace SimMap;

namespace {

// Builds a room with the first-order model; the tests read the constant actually used back through
// RoomMinutes(), since the value passed in is not necessarily the one in effect.
TSimRoom FirstOrder(double constantMinutes = 0, int startTemp = ROOM_TEMP) {
  TSimRoom room;
  room.model = TSimRoom::FIRST_ORDER;
  room.constantMinutes = constantMinutes;
  room.startTemp = startTemp;
  return room;
}

// A controller whose log lines are kept for inspection; its room is the first-order one.
struct TLoggedController {
  std::vector<std::string> lines;
  // Declared after lines so that the vector already exists when the controller's logger, which
  // captures this, first pushes into it.
  TSimController sim{1, [this](const std::string& line) { lines.push_back(line); }, FirstOrder()};

  // Clears the log before writing so the returned line belongs to this command alone; an empty
  // string means the command logged nothing.
  std::string Command(int code) {
    lines.clear();
    EXPECT_TRUE(sim.WriteRegister(REG_COMMAND, static_cast<std::uint16_t>(code)));
    return lines.empty() ? std::string() : lines.back();
  }
  // Counts the set coils over the valid range 0 to COIL_COUNT - 1, which lets a test prove that a
  // command changed one coil and no other.
  int OnCoils() const {
    int n = 0;
    for (int c = 0; c < COIL_COUNT; ++c)
      n += sim.Coil(c) ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(SimController, InitialStateIsAPlausibleK52) {
  TSimController sim;
  const struct {
    int reg;
    int value;
  } expected[] = {{14, 800}, {15, 215}, {41, 1},      {42, 1},  {43, 1}, {46, 0},
                  {55, 120}, {100, 50}, {101, 0x255}, {118, 0}, {2, 0},  {102, 0}};
  for (const auto& e : expected)
    EXPECT_EQ(sim.Reg(e.reg), e.value) << "REG " << e.reg;
  const int config = sim.Reg(REG_CONFIG_TYPE);
  // Configurations 10, 20 and 60 make the heating-type command refuse, as a later test shows, so
  // the start state must avoid them.
  EXPECT_TRUE(config != 10 && config != 20 && config != 60) << "heating type must be changeable";
  for (int c = 0; c < COIL_COUNT; ++c)
    EXPECT_FALSE(sim.Coil(c)) << "coil " << c;
  // REG_COUNT and COIL_COUNT are one past the end; reading there gives 0 or false rather than
  // failing.
  EXPECT_EQ(sim.Reg(REG_COUNT), 0);
  EXPECT_FALSE(sim.Coil(COIL_COUNT));
}

TEST(SimController, DeviceCommandsToggleTheirCoilOnly) {
  const struct {
    int code;
    int coil;
    const char* name;
  } devices[] = {{110, 41, "heater"},
                 {111, 42, "light1"},
                 {112, 43, "light2"},
                 {115, 46, "aroma"},
                 {116, 47, "vent"}};
  // Each device gets a fresh controller so earlier toggles cannot leak into its count; the same
  // command sent twice must switch the coil on and then off again.
  for (const auto& d : devices) {
    TLoggedController c;
    EXPECT_EQ(c.Command(d.code), "cmd " + std::to_string(d.code) + " " + d.name + "=on");
    EXPECT_TRUE(c.sim.Coil(d.coil)) << d.name;
    EXPECT_EQ(c.OnCoils(), 1) << d.name;
    EXPECT_EQ(c.Command(d.code), "cmd " + std::to_string(d.code) + " " + d.name + "=off");
    EXPECT_EQ(c.OnCoils(), 0) << d.name;
  }
}

TEST(SimController, AbsentDevicesRefuseTheirCommand) {
  const struct {
    int code;
    int presenceReg;
    int coil;
  } devices[] = {{112, 43, 43}, {115, 41, 46}, {116, 42, 47}};
  for (const auto& d : devices) {
    TLoggedController c;
    c.sim.WriteRegister(d.presenceReg, 0);
    EXPECT_NE(c.Command(d.code).find("refused"), std::string::npos) << d.code;
    EXPECT_FALSE(c.sim.Coil(d.coil)) << d.code;
  }
}

TEST(SimController, HeatingTypeStepsThroughFourTypesUnlessTheConfigurationForbids) {
  TLoggedController c;
  // Starting from type 0, each command adds one and wraps after 3, giving 1, 2, 3, 0, 1.
  const int expected[] = {1, 2, 3, 0, 1};
  for (int type : expected) {
    EXPECT_EQ(c.Command(CMD_HEATING_TYPE), "cmd 11 heating_type=" + std::to_string(type));
    EXPECT_EQ(c.sim.Reg(REG_HEATING_TYPE), type);
  }
  for (int config : {10, 20, 60}) {
    c.sim.WriteRegister(REG_CONFIG_TYPE, static_cast<std::uint16_t>(config));
    EXPECT_EQ(c.Command(CMD_HEATING_TYPE), "cmd 11 refused config_type=" + std::to_string(config));
    // The type stays at 1, where the first loop left it, because every refused command leaves it
    // untouched.
    EXPECT_EQ(c.sim.Reg(REG_HEATING_TYPE), 1);
  }
}

TEST(SimController, EditBlocksLoadTheSetPointWithLimitsAndStep) {
  TLoggedController c;
  // The edit command copies the current value and its limits and step into the edit block, REG 102
  // to 107, for a client to adjust.
  EXPECT_EQ(c.Command(CMD_EDIT_TEMP), "cmd 230 edit value=800 min=400 max=1100 step=10");
  EXPECT_EQ(c.sim.Reg(102), 800);
  EXPECT_EQ(c.sim.Reg(103), 400);
  EXPECT_EQ(c.sim.Reg(104), 1100);
  EXPECT_EQ(c.sim.Reg(107), 10);

  EXPECT_EQ(c.Command(CMD_EDIT_TIME), "cmd 255 edit value=120 min=30 max=630 step=10");
  EXPECT_EQ(c.sim.Reg(102), 120);
  EXPECT_EQ(c.sim.Reg(103), 30);
  EXPECT_EQ(c.sim.Reg(104), 630);
  EXPECT_EQ(c.sim.Reg(107), 10);
}

TEST(SimController, StoreAcceptsOnlyValuesWithinTheBlockLimits) {
  const struct {
    int store;
    int target;
    int value;
    bool accepted;
  } cases[] = {
      {330, 14, 400, true},   {330, 14, 1100, true}, {330, 14, 750, true},  {330, 14, 399, false},
      {330, 14, 1101, false}, {330, 14, 0, false},   {331, 55, 30, true},   {331, 55, 630, true},
      {331, 55, 60, true},    {331, 55, 29, false},  {331, 55, 631, false}, {331, 55, 65535, false},
  };
  // Each case loads the matching edit block, puts the candidate into the edit value, then sends
  // the store; a refusal must leave the target at its old value and put "refused" in the log line.
  for (const auto& t : cases) {
    TLoggedController c;
    const int before = c.sim.Reg(t.target);
    c.Command(t.store == 330 ? CMD_EDIT_TEMP : CMD_EDIT_TIME);
    c.sim.WriteRegister(REG_EDIT_VALUE, static_cast<std::uint16_t>(t.value));
    const std::string line = c.Command(t.store);
    EXPECT_EQ(c.sim.Reg(t.target), t.accepted ? t.value : before) << t.store << " " << t.value;
    EXPECT_EQ(line.find("refused") != std::string::npos, !t.accepted) << line;
  }
}

// REG 103/104 are ordinary registers a client can overwrite; they must not widen the limits.
TEST(SimController, StoreLimitsDoNotFollowOverwrittenLimitRegisters) {
  TLoggedController c;
  c.Command(CMD_EDIT_TEMP);
  // Storing 3000 against a written maximum of 5000 must still fail, because the store checks
  // against limits the controller keeps itself.
  c.sim.WriteRegister(REG_EDIT_MAX, 5000);
  c.sim.WriteRegister(REG_EDIT_VALUE, 3000);
  c.Command(CMD_STORE_TEMP);
  EXPECT_EQ(c.sim.Reg(REG_SET_TEMP), 800);
}

TEST(SimController, OtherWritesAreStoredAndUnknownCommandsIgnored) {
  TLoggedController c;
  EXPECT_TRUE(c.sim.WriteRegister(0, 7));
  // REG 119 is the last writable register; writes here are stored as given and logged as "reg
  // N=V".
  EXPECT_TRUE(c.sim.WriteRegister(119, 65535));
  EXPECT_EQ(c.lines.back(), "reg 119=65535");
  EXPECT_EQ(c.sim.Reg(0), 7);
  EXPECT_EQ(c.sim.Reg(119), 65535);

  const auto before = c.sim.Registers();
  for (int code : {0, 1, 10, 12, 113, 229, 332, 65535}) {
    EXPECT_EQ(c.Command(code), "cmd " + std::to_string(code) + " ignored");
  }
  auto after = c.sim.Registers();
  // An unknown code still sits in the command register after being written, so that one register
  // is copied over before comparing all the others.
  after[REG_COMMAND] = before[REG_COMMAND];
  EXPECT_EQ(after, before);
  EXPECT_EQ(c.OnCoils(), 0);

  // Out-of-range writes, one past the end or negative, are rejected by returning false.
  EXPECT_FALSE(c.sim.WriteRegister(120, 1));
  EXPECT_FALSE(c.sim.WriteRegister(-1, 1));
}

// The first-order room: one room constant (20 minutes by default) after the heater goes on it
// has covered 63 % of the way from where it started to 130 degrees.
TEST(SimController, FirstOrderRoomHeatsAlongAFirstOrderCurveTowardsAnAsymptote) {
  const struct {
    TSimRoom room;
    int afterOneConstant;
  } cases[] = {
      {FirstOrder(), 901},                 // 21.5 + 108.5 * (1 - 1/e)
      {FirstOrder(10, 600), 1042},         // a warm start in a faster room: 130 - 70 / e
      {FirstOrder(45.5, ROOM_TEMP), 901},  // a slow room
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room.RoomMinutes());
    TSimController sim(1, {}, c.room);
    EXPECT_EQ(sim.Reg(REG_TEMP), c.room.startTemp);
    // With the set point at TEMP_MAX the thermostat never switches the heater off, so the curve is
    // free of its cycling.
    sim.WriteRegister(REG_SET_TEMP, TEMP_MAX);  // the thermostat stays out of the way
    sim.WriteRegister(REG_COMMAND, CMD_HEATER);
    // Half a constant in, the reading must still be more than ten degrees short; seconds - seconds
    // / 2 completes exactly one constant even when the total is odd.
    const auto seconds = std::lround(c.room.RoomMinutes() * 60);
    sim.AdvanceSimulatedSeconds(seconds / 2);
    EXPECT_LT(sim.Reg(REG_TEMP), c.afterOneConstant - 100);
    sim.AdvanceSimulatedSeconds(seconds - seconds / 2);
    EXPECT_NEAR(sim.Reg(REG_TEMP), c.afterOneConstant, 1);
  }
}

TEST(SimController, ThermostatHoldsTheSetPointAndTheRoomCoolsWhenTheHeaterIsOff) {
  TLoggedController c;
  c.Command(CMD_HEATER);
  c.sim.AdvanceSimulatedSeconds(1200);  // well past the set temperature's arrival (16 min)
  int low = TEMP_MAX, high = 0;
  // Sampled each second for 20 minutes, the reading swings between exactly the two band edges,
  // while the heater coil stays set the whole time.
  for (int s = 0; s < 1200; ++s) {
    c.sim.AdvanceSimulatedSeconds(1);
    low = std::min<int>(low, c.sim.Reg(REG_TEMP));
    high = std::max<int>(high, c.sim.Reg(REG_TEMP));
  }
  EXPECT_EQ(low, 800 - THERMOSTAT_BAND);
  EXPECT_EQ(high, 800 + THERMOSTAT_BAND);
  EXPECT_TRUE(c.sim.Coil(COIL_HEATER));

  // A lower set point while heating: it cools down to it and holds it.
  c.sim.WriteRegister(REG_SET_TEMP, 700);
  c.sim.AdvanceSimulatedSeconds(120);
  EXPECT_LT(c.sim.Reg(REG_TEMP), 800 - THERMOSTAT_BAND);
  c.sim.AdvanceSimulatedSeconds(1200);
  EXPECT_NEAR(c.sim.Reg(REG_TEMP), 700, THERMOSTAT_BAND);

  c.Command(CMD_HEATER);
  c.sim.AdvanceSimulatedSeconds(1200);  // one room constant: 63 % of the way to the room
  // Cooling from 700 towards 215 for one constant gives 215 + 485 / e, about 393; the tolerance is
  // one tenth wider than the band because cooling began somewhere inside it.
  EXPECT_NEAR(c.sim.Reg(REG_TEMP), 215 + (700 - 215) / std::exp(1.0), THERMOSTAT_BAND + 1);
  c.sim.AdvanceSimulatedSeconds(20 * 1200);
  // Twenty constants later the reading is exactly ROOM_TEMP, so cooling ends at the room
  // temperature itself.
  EXPECT_EQ(c.sim.Reg(REG_TEMP), ROOM_TEMP);
}

TEST(SimController, TemperatureIsLoggedOncePerWholeDegree) {
  TLoggedController c;
  c.Command(CMD_HEATER);
  c.lines.clear();
  // Fifty seconds keeps the log free of the work timer's first line, leaving only temperature
  // lines.
  c.sim.AdvanceSimulatedSeconds(50);  // the work timer's first line comes at 60
  const int degrees = c.sim.Reg(REG_TEMP) / 10;
  // One line per whole degree crossed: from 21.5 degrees, a reading of 25.x means lines for 22,
  // 23, 24 and 25.
  ASSERT_EQ(c.lines.size(), static_cast<std::size_t>(degrees - ROOM_TEMP / 10));
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const int value = std::stoi(c.lines[i].substr(c.lines[i].find(' ') + 1));
    EXPECT_EQ(c.lines[i].substr(0, 5), "temp ");
    EXPECT_EQ(value / 10, ROOM_TEMP / 10 + 1 + static_cast<int>(i)) << c.lines[i];
  }
}

TEST(SimController, WorkTimerCountsMinutesAndEndsTheSession) {
  TLoggedController c;
  // A three-minute session, so the third minute ends it during the test.
  c.sim.WriteRegister(REG_SET_WORK_TIME, 3);
  c.Command(CMD_HEATER);
  c.sim.AdvanceSimulatedSeconds(59);
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 0);
  c.sim.AdvanceSimulatedSeconds(1);
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 1);
  c.sim.AdvanceSimulatedSeconds(60);
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 2);
  EXPECT_TRUE(c.sim.Coil(COIL_HEATER));

  c.lines.clear();
  c.sim.AdvanceSimulatedSeconds(60);
  EXPECT_FALSE(c.sim.Coil(COIL_HEATER));
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 0);
  EXPECT_EQ(c.lines.back(), "timer end heater=off");

  c.sim.AdvanceSimulatedSeconds(600);  // does not count while the heater is off
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 0);

  // Switching the heater off by command also starts the next session from 0.
  c.Command(CMD_HEATER);
  c.sim.AdvanceSimulatedSeconds(90);
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 1);
  c.Command(CMD_HEATER);
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 0);
  c.Command(CMD_HEATER);
  c.sim.AdvanceSimulatedSeconds(59);
  // After 90 seconds and an off command, the half minute must not carry into the next session; 59
  // seconds there must still read 0.
  EXPECT_EQ(c.sim.Reg(REG_WORK_TIMER), 0) << "a part minute of the last session was carried";
}

TEST(SimController, RealTimeIsScaledBySpeedAndFractionsCarryOver) {
  // At speed 60, one real second is sixty simulated seconds, and the resulting registers must
  // equal those of a speed-1 controller advanced 60 seconds.
  TSimController fast(60);
  fast.WriteRegister(REG_COMMAND, CMD_HEATER);
  fast.Advance(std::chrono::milliseconds(1000));  // one simulated minute
  EXPECT_EQ(fast.Reg(REG_WORK_TIMER), 1);
  TSimController reference(1);
  reference.WriteRegister(REG_COMMAND, CMD_HEATER);
  reference.AdvanceSimulatedSeconds(60);
  EXPECT_EQ(fast.Registers(), reference.Registers());

  TSimController slow(1, {}, FirstOrder());
  slow.WriteRegister(REG_COMMAND, CMD_HEATER);
  slow.AdvanceSimulatedSeconds(4);  // a whole degree's way takes about 11 seconds
  const auto afterFour = slow.Reg(REG_TEMP);
  EXPECT_GT(afterFour, 215);
  // Two steps of 400 ms move nothing, while the third brings the total to 1.2 seconds and moves
  // the reading, which shows the leftover time is kept between calls.
  slow.Advance(std::chrono::milliseconds(400));
  slow.Advance(std::chrono::milliseconds(400));
  EXPECT_EQ(slow.Reg(REG_TEMP), afterFour);
  slow.Advance(std::chrono::milliseconds(400));
  EXPECT_GT(slow.Reg(REG_TEMP), afterFour);
  const auto afterFive = slow.Reg(REG_TEMP);
  // A negative step leaves the reading unchanged.
  slow.Advance(std::chrono::milliseconds(-5));
  EXPECT_EQ(slow.Reg(REG_TEMP), afterFive);
}

namespace {

// The sauna's sensor, without noise, minute by minute after the heater went on at 80 degrees.
std::vector<double> SensorMinutes(const TSimRoom& room, int minutes) {
  // Speed 1, no logger; temps[m] is the sensor at minute m, so the vector holds minutes + 1
  // samples.
  TSimController sim(1, {}, room);
  sim.WriteRegister(REG_COMMAND, CMD_HEATER);
  std::vector<double> temps{sim.SensorTemp()};
  for (int m = 0; m < minutes; ++m) {
    sim.AdvanceSimulatedSeconds(60);
    temps.push_back(sim.SensorTemp());
  }
  return temps;
}

int MinuteReaching(const std::vector<double>& temps, double temp) {
  for (std::size_t m = 0; m < temps.size(); ++m)
    if (temps[m] >= temp) return static_cast<int>(m);
  return -1;
}

}  // namespace

// The sauna heats its stones first: its rise starts slowly, then runs at the room's pace and
// levels off; it reaches 80 degrees in about 40 minutes. A lagging sensor shows it later.
TEST(SimController, SaunaRisesSlowlyThenFastThenLevelsOffBehindALaggingSensor) {
  // An empty TSimRoom is the default sauna model, in contrast to FirstOrder.
  const std::vector<double> t = SensorMinutes({}, 60);
  EXPECT_LT(t[2] - t[0], 0.5);
  EXPECT_GT(t[16] - t[15], 4 * (t[2] - t[1]));
  EXPECT_LT(t[40] - t[39], t[16] - t[15]);
  const int ready = MinuteReaching(t, 79);
  EXPECT_GE(ready, 35);
  EXPECT_LE(ready, 45);

  TSimRoom noLag;
  noLag.sensorLagMinutes = 0;
  TSimRoom lag2;
  lag2.sensorLagMinutes = 2;
  // Two minutes of sensor lag must shift the arrival at 60 degrees by exactly two minutes.
  EXPECT_EQ(MinuteReaching(SensorMinutes(noLag, 60), 60) + 2,
            MinuteReaching(SensorMinutes(lag2, 60), 60));
  // The thermostat holds the sensor near the set point; the stones carry it some way beyond
  // its half degree either side.
  TSimController sim;
  sim.WriteRegister(REG_COMMAND, CMD_HEATER);
  sim.AdvanceSimulatedSeconds(50 * 60);
  // After 50 minutes the sensor is watched each second for an hour and must stay between 76.5 and
  // 83 degrees.
  double low = 200, high = 0;
  for (int s = 0; s < 3600; ++s) {
    sim.AdvanceSimulatedSeconds(1);
    low = std::min(low, sim.SensorTemp());
    high = std::max(high, sim.SensorTemp());
  }
  EXPECT_GT(low, 76.5);
  EXPECT_LT(high, 83);
}

// Readings stray by the noise asked for, the same for the same seed; a whole-degree sensor
// reads whole degrees.
TEST(SimController, ReadingsCarryNoiseInTenthsOrWholeDegrees) {
  const struct {
    double noise;
    bool whole;
    double sdFrom, sdTo;
  } cases[] = {{0, false, 0, 0.03}, {0.5, false, 0.45, 0.55}, {0.3, true, 0.3, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.noise << (c.whole ? " whole" : " tenths"));
    TSimRoom room;
    room.noise = c.noise;
    room.wholeDegrees = c.whole;
    TSimController sim(1, {}, room), same(1, {}, room);
    sim.WriteRegister(REG_COMMAND, CMD_HEATER);
    same.WriteRegister(REG_COMMAND, CMD_HEATER);
    double ss = 0;
    const int n = 1800;
    for (int s = 0; s < n; ++s) {
      sim.AdvanceSimulatedSeconds(1);
      same.AdvanceSimulatedSeconds(1);
      // Two controllers with the same room and seed must produce identical readings every second.
      ASSERT_EQ(sim.Reg(REG_TEMP), same.Reg(REG_TEMP));
      if (c.whole) {
        ASSERT_EQ(sim.Reg(REG_TEMP) % 10, 0);
      }
      const double off = sim.Reg(REG_TEMP) / 10.0 - sim.SensorTemp();
      ss += off * off;
    }
    const double sd = std::sqrt(ss / n);
    EXPECT_GE(sd, c.sdFrom);
    EXPECT_LE(sd, c.sdTo);
  }
  TSimRoom a, b;
  a.noise = b.noise = 0.5;
  // Only the seed differs, so after ten seconds the registers must differ.
  b.seed = 2;
  TSimController sa(1, {}, a), sb(1, {}, b);
  sa.AdvanceSimulatedSeconds(10);
  sb.AdvanceSimulatedSeconds(10);
  EXPECT_NE(sa.Registers(), sb.Registers());
}

// The door opened once: the air under the ceiling falls for a minute and comes back within
// minutes; the room keeps a little of the loss, so it is ready a little later.
TEST(SimController, DoorOpenedOnceDipsTheReadingsAndDelaysReady) {
  TSimRoom door;
  door.doorAtMinutes = 15;
  std::vector<std::string> lines;
  TSimController sim(
      1, [&](const std::string& line) { lines.push_back(line); }, door);
  sim.WriteRegister(REG_COMMAND, CMD_HEATER);
  sim.AdvanceSimulatedSeconds(15 * 60);
  const double before = sim.SensorTemp();
  double low = before;
  for (int s = 0; s < 3 * 60; ++s) {
    sim.AdvanceSimulatedSeconds(1);
    low = std::min(low, sim.SensorTemp());
  }
  // Within three minutes of the door opening at minute 15, the reading must fall by more than 1.5
  // degrees below its value just before.
  EXPECT_LT(low, before - 1.5);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "door open"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "door shut"), lines.end());
  sim.AdvanceSimulatedSeconds(7 * 60);
  // By minute 25 the reading must be more than five degrees above its pre-door value, showing
  // heating resumed.
  EXPECT_GT(sim.SensorTemp(), before + 5);

  const int plain = MinuteReaching(SensorMinutes({}, 60), 79);
  const int late = MinuteReaching(SensorMinutes(door, 60), 79);
  // The door may delay reaching 79 degrees by zero to three minutes, never make it earlier.
  EXPECT_GE(late - plain, 0);
  EXPECT_LE(late - plain, 3);
}
