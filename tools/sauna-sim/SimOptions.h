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
  double roomConstantMinutes = 20;          // the room's heating constant
  double startTemp = 21.5;                  // degrees Celsius at start-up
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
inline constexpr int SIM_SPLIT_GAP_MS = 150;  // gap between the two segments of a split answer

// Parses the arguments after the program name. Accepts "--opt value" and "--opt=value".
TSimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

// True for a dotted-quad IPv4 address without leading zeros ("0.0.0.0" included, other
// 0.x.x.x addresses not).
bool IsListenAddress(const std::string& text);

// The --help text.
std::string SimUsage();
