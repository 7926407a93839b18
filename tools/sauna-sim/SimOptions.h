// Command line of the controller simulator.
#pragma once

#include <string>
#include <vector>

struct TSimOptions {
  std::string listenAddress = "127.0.0.1";  // IPv4 dotted quad; 0.0.0.0 listens everywhere
  int port = 1502;                          // 0: the system picks a free port
  int speed = 1;                            // simulated time runs this many times faster
  double maxSeconds = 0;                    // 0: no limit
  int delayMs = 0;                          // every answer goes out this late
  int silentEvery = 0;                      // no answer to every Nth request (0: never)
  int exceptionEvery = 0;                   // exception reply to every Nth request
  int dropEvery = 0;                        // connection closed at every Nth request
  bool split = false;                       // every answer in two TCP segments
  bool closeAfterReply = false;             // the connection closed right after each answer
  bool firstOrderRoom = false;              // today's simple room in place of the sauna
  double roomConstantMinutes = 0;           // the room's constant; 0: the room's default
  double heaterMinutes = 8;                 // the sauna's heater and stones' constant
  double sensorLagMinutes = 1;              // the sauna's sensor lag
  double startTemp = 21.5;                  // degrees Celsius at start-up
  double noise = 0;                         // standard deviation of the readings, degrees
  bool wholeDegrees = false;                // the sensor reads whole degrees
  double doorAtMinutes = -1;                // the door opens once, this long after heater on
  int seed = 1;                             // of the reading noise
  bool help = false;
};

struct TSimOptionsResult {
  bool ok = false;
  TSimOptions options;
  std::string error;  // set when !ok
};

// Bounds of the numeric options.
inline constexpr int SIM_MAX_SPEED = 10000;
inline constexpr int SIM_MAX_DELAY_MS = 10000;
inline constexpr int SIM_MAX_EVERY = 1000000;
inline constexpr double SIM_MAX_SECONDS = 7 * 24 * 3600;
inline constexpr double SIM_MAX_ROOM_CONSTANT_MINUTES = 240;
inline constexpr double SIM_MAX_START_TEMP = 110;
inline constexpr double SIM_MAX_HEATER_MINUTES = 60;
inline constexpr double SIM_MAX_SENSOR_LAG_MINUTES = 10;
inline constexpr double SIM_MAX_NOISE = 5;
inline constexpr double SIM_MAX_DOOR_AT_MINUTES = 24 * 60;
inline constexpr int SIM_SPLIT_GAP_MS = 150;  // gap between the two segments of a split answer

// The room the options describe, with its start temperature in tenths.
struct TSimRoom;
TSimRoom SimRoomOf(const TSimOptions& options);

// Parses the arguments after the program name. Accepts "--opt value" and "--opt=value".
TSimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

// True for a dotted-quad IPv4 address without leading zeros ("0.0.0.0" included, other
// 0.x.x.x addresses not).
bool IsListenAddress(const std::string& text);

// The --help text.
std::string SimUsage();
