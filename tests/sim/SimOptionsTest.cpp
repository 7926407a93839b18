/*
 * Checks ParseSimOptions, SimRoomOf and IsListenAddress. ParseSimOptions takes argument strings
 * and returns ok, error and the parsed options, and SimRoomOf turns those options into a TSimRoom.
 * The tests cover the defaults, every option in both its "--name value" and "--name=value" forms,
 * and refusal of malformed or out-of-range values, which must always come with a non-empty error.
 * IsListenAddress is checked separately against well-formed and malformed dotted quads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimController.h"
#include "SimOptions.h"

TEST(SimOptions, DefaultsListenOnLoopbackPort1502WithoutFaults) {
  const TSimOptionsResult r = ParseSimOptions({});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.listenAddress, "127.0.0.1");
  EXPECT_EQ(r.options.port, 1502);
  EXPECT_EQ(r.options.speed, 1);
  EXPECT_EQ(r.options.maxSeconds, 0);
  EXPECT_EQ(r.options.delayMs, 0);
  EXPECT_EQ(r.options.silentEvery, 0);
  EXPECT_EQ(r.options.exceptionEvery, 0);
  EXPECT_EQ(r.options.dropEvery, 0);
  EXPECT_FALSE(r.options.split);
  EXPECT_FALSE(r.options.closeAfterReply);
  EXPECT_FALSE(r.options.help);
  EXPECT_FALSE(r.options.firstOrderRoom);
  // A room constant of 0 means the model's own, which SimRoomOf resolves to 30 minutes for the
  // default sauna model.
  EXPECT_EQ(r.options.roomConstantMinutes, 0) << "the room's own";
  EXPECT_EQ(r.options.heaterMinutes, 8);
  EXPECT_EQ(r.options.sensorLagMinutes, 1);
  EXPECT_EQ(r.options.startTemp, 21.5);
  EXPECT_EQ(r.options.noise, 0);
  EXPECT_FALSE(r.options.wholeDegrees);
  EXPECT_LT(r.options.doorAtMinutes, 0);
  EXPECT_EQ(r.options.seed, 1);
  const TSimRoom room = SimRoomOf(r.options);
  EXPECT_EQ(room.model, TSimRoom::SAUNA);
  EXPECT_EQ(room.RoomMinutes(), 30);
  // The start temperature 21.5 becomes 215 in the room.
  EXPECT_EQ(room.startTemp, 215);
}

TEST(SimOptions, EveryOptionInBothForms) {
  const TSimOptionsResult r = ParseSimOptions({"--port",
                                               "0",
                                               "--listen=0.0.0.0",
                                               "--speed",
                                               "600",
                                               "--max-seconds=2.5",
                                               "--delay-ms",
                                               "10000",
                                               "--silent-every",
                                               "3",
                                               "--exception-every=4",
                                               "--drop-every",
                                               "5",
                                               "--split",
                                               "--close-after-reply",
                                               "--room-constant",
                                               "12.5",
                                               "--start-temp=0",
                                               "--room=first-order",
                                               "--heater-constant",
                                               "12",
                                               "--sensor-lag",
                                               "0",
                                               "--noise",
                                               "0.3",
                                               "--whole-degrees",
                                               "--door-at=15",
                                               "--seed",
                                               "42"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.port, 0);
  EXPECT_EQ(r.options.listenAddress, "0.0.0.0");
  EXPECT_EQ(r.options.speed, 600);
  EXPECT_DOUBLE_EQ(r.options.maxSeconds, 2.5);
  EXPECT_EQ(r.options.delayMs, 10000);
  EXPECT_EQ(r.options.silentEvery, 3);
  EXPECT_EQ(r.options.exceptionEvery, 4);
  EXPECT_EQ(r.options.dropEvery, 5);
  EXPECT_TRUE(r.options.split);
  EXPECT_TRUE(r.options.closeAfterReply);
  EXPECT_DOUBLE_EQ(r.options.roomConstantMinutes, 12.5);
  EXPECT_EQ(r.options.startTemp, 0);
  EXPECT_TRUE(r.options.firstOrderRoom);
  EXPECT_EQ(r.options.heaterMinutes, 12);
  EXPECT_EQ(r.options.sensorLagMinutes, 0);
  EXPECT_DOUBLE_EQ(r.options.noise, 0.3);
  EXPECT_TRUE(r.options.wholeDegrees);
  EXPECT_EQ(r.options.doorAtMinutes, 15);
  EXPECT_EQ(r.options.seed, 42);
  const TSimRoom room = SimRoomOf(r.options);
  EXPECT_EQ(room.model, TSimRoom::FIRST_ORDER);
  // An explicit room constant, here 12.5, overrides the model's own.
  EXPECT_EQ(room.RoomMinutes(), 12.5);
  EXPECT_EQ(room.heaterMinutes, 12);
  EXPECT_DOUBLE_EQ(room.noise, 0.3);
  EXPECT_TRUE(room.wholeDegrees);
  EXPECT_EQ(room.doorAtMinutes, 15);
  EXPECT_EQ(room.seed, 42u);
  // Without --room-constant, the first-order model resolves to its own 20 minutes.
  EXPECT_EQ(SimRoomOf(ParseSimOptions({"--room", "first-order"}).options).RoomMinutes(), 20);

  // These accepted edge values, 110, 240 and 65535, sit next to the refused 110.1, 240.5 and 65536
  // in the next test.
  EXPECT_EQ(ParseSimOptions({"--start-temp", "110"}).options.startTemp, 110);
  EXPECT_EQ(ParseSimOptions({"--room-constant=240"}).options.roomConstantMinutes, 240);
  EXPECT_TRUE(ParseSimOptions({"--help"}).options.help);
  EXPECT_EQ(ParseSimOptions({"--port", "65535"}).options.port, 65535);
}

TEST(SimOptions, RefusesBadOrUnboundedValues) {
  // Most entries sit just past an accepted limit, such as speed 10001, max-seconds 604801,
  // heater-constant 61, noise 5.1 and door-at 1441. Flags given "=1", a missing value, a bare
  // positional argument and unknown options are refused too. "1e2" is refused even though its
  // value, 100, is within range.
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "65536"},
      {"--port", "-1"},
      {"--port"},
      {"--port", "12ab"},
      {"--port="},
      {"--speed", "0"},
      {"--speed", "10001"},
      {"--max-seconds", "0"},
      {"--max-seconds", "-3"},
      {"--max-seconds", "inf"},
      {"--max-seconds", "1e9"},
      {"--max-seconds", "604801"},
      {"--delay-ms", "10001"},
      {"--silent-every", "0"},
      {"--exception-every", "x"},
      {"--drop-every", "0"},
      {"--split=1"},
      {"--close-after-reply=1"},
      {"--room-constant", "0"},
      {"--room-constant", "240.5"},
      {"--room-constant", "1e2"},
      {"--start-temp", "110.1"},
      {"--start-temp", "-1"},
      {"--start-temp", "20.5.1"},
      {"--verbose"},
      {"127.0.0.1"},
      {"--listen", "localhost"},
      {"--listen", "256.1.1.1"},
      {"--room", "oven"},
      {"--heater-constant", "0"},
      {"--heater-constant", "61"},
      {"--sensor-lag", "10.5"},
      {"--noise", "5.1"},
      {"--noise", "-0.1"},
      {"--whole-degrees=1"},
      {"--door-at", "1441"},
      {"--seed", "0"},
  };
  for (const auto& args : bad) {
    const TSimOptionsResult r = ParseSimOptions(args);
    // The message names the option and its value, if any, so the failing entry can be found.
    EXPECT_FALSE(r.ok) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(SimOptions, ListenAddressIsAPlainDottedQuad) {
  for (const char* good : {"127.0.0.1", "0.0.0.0", "127.1.2.3", "127.255.255.254"}) {
    EXPECT_TRUE(IsListenAddress(good)) << good;
  }
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1.2.3.", "01.2.3.4", "0.1.2.3", "1.2.3.256",
                          "1..2.3", " 1.2.3.4", "::1", "a.b.c.d"}) {
    EXPECT_FALSE(IsListenAddress(bad)) << bad;
  }
}
