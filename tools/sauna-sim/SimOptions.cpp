/*
 * Turns the simulator's command-line arguments into TSimOptions, checks each value against strict
 * syntax and the SIM_MAX_ bounds, builds the TSimRoom those options describe, and supplies the
 * help text. ParseSimOptions looks up each option name in a local table. Each row pairs a name
 * with the text of the value it expects and a parsing lambda that writes straight into the
 * result's options. Parsing stops at the first bad argument and reports it. SimRoomOf is meant to
 * be called on the options after a successful parse.
 */
#include "SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "SimController.h"

namespace {

// Accepts only unsigned decimal digits, with no sign or spaces. The 10-character limit keeps the
// accumulated value, at most 9999999999, inside long long before the range check. Leading zeros
// pass here ("007" gives 7). On failure out is left untouched. For example, "65536" with max 65535
// returns false.
bool ParseInt(const std::string& text, int min, int max, int& out) {
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

// A plain decimal number (digits and one optional point) in [min, max], or above min when
// `aboveMin`.
bool ParseDecimal(const std::string& text, double min, double max, bool aboveMin, double& out) {
  // The character filter turns away signs, exponents, "inf", "nan" and hex forms that strtod would
  // otherwise accept. For example, "1e3" fails at the 'e'.
  if (text.empty() || text.size() > 16) return false;
  for (char c : text) {
    if ((c < '0' || c > '9') && c != '.') return false;
  }
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end-pointer check rejects "1.2.3", because strtod stops at the second point, and "."
  // alone, because no digits are read. errno catches ERANGE.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  // With min 0 and aboveMin set, "0" and "0.0" are refused while "0.5" passes. Without aboveMin,
  // as for --start-temp, "0" passes.
  if (value < min || (aboveMin && value == min) || value > max) return false;
  out = value;
  return true;
}

}  // namespace

bool IsListenAddress(const std::string& text) {
  int parts[4] = {};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = i < 3 ? text.find('.', pos) : text.size();
    if (end == std::string::npos) return false;
    const std::string part = text.substr(pos, end - pos);
    // This check is done here because ParseInt itself accepts leading zeros.
    if (part.size() > 1 && part[0] == '0') return false;
    if (!ParseInt(part, 0, 255, parts[i])) return false;
    pos = end + 1;
  }
  if (parts[0] == 0) return parts[1] == 0 && parts[2] == 0 && parts[3] == 0;
  return true;
}

// ok stays false on any error, and the options then hold whatever was parsed before it. A repeated
// option overwrites the earlier value, so the last one wins.
TSimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
  TSimOptionsResult result;
  TSimOptions& o = result.options;

  // Returns a parser bound by reference to one field of o. It is valid only while this call runs,
  // as is the whole table.
  auto intOption = [](int min, int max, int& target) {
    return [min, max, &target](const std::string& v) { return ParseInt(v, min, max, target); };
  };
  struct TValued {
    const char* name;
    const char* expected;
    std::function<bool(const std::string&)> parse;
  };
  // Adding a valued option takes one row here. The expected text is used in both the missing-value
  // message and the bad-value message.
  const TValued valued[] = {
      {"--port", "a port number 0..65535", intOption(0, 65535, o.port)},
      {"--listen", "an IPv4 address such as 127.0.0.1",
       [&o](const std::string& v) {
         if (!IsListenAddress(v)) return false;
         o.listenAddress = v;
         return true;
       }},
      {"--speed", "a whole number 1..10000", intOption(1, SIM_MAX_SPEED, o.speed)},
      {"--max-seconds", "a number of seconds above 0, at most 604800",
       [&o](const std::string& v) {
         return ParseDecimal(v, 0, SIM_MAX_SECONDS, true, o.maxSeconds);
       }},
      {"--delay-ms", "milliseconds 0..10000", intOption(0, SIM_MAX_DELAY_MS, o.delayMs)},
      {"--silent-every", "a whole number 1..1000000", intOption(1, SIM_MAX_EVERY, o.silentEvery)},
      {"--exception-every", "a whole number 1..1000000",
       intOption(1, SIM_MAX_EVERY, o.exceptionEvery)},
      {"--drop-every", "a whole number 1..1000000", intOption(1, SIM_MAX_EVERY, o.dropEvery)},
      {"--room-constant", "minutes above 0, at most 240",
       [&o](const std::string& v) {
         return ParseDecimal(v, 0, SIM_MAX_ROOM_CONSTANT_MINUTES, true, o.roomConstantMinutes);
       }},
      {"--start-temp", "degrees Celsius 0..110",
       [&o](const std::string& v) {
         return ParseDecimal(v, 0, SIM_MAX_START_TEMP, false, o.startTemp);
       }},
      {"--room", "sauna or first-order",
       [&o](const std::string& v) {
         if (v != "sauna" && v != "first-order") return false;
         o.firstOrderRoom = v == "first-order";
         return true;
       }},
      {"--heater-constant", "minutes above 0, at most 60",
       [&o](const std::string& v) {
         return ParseDecimal(v, 0, SIM_MAX_HEATER_MINUTES, true, o.heaterMinutes);
       }},
      {"--sensor-lag", "minutes 0..10",
       [&o](const std::string& v) {
         return ParseDecimal(v, 0, SIM_MAX_SENSOR_LAG_MINUTES, false, o.sensorLagMinutes);
       }},
      {"--noise", "degrees 0..5",
       [&o](const std::string& v) { return ParseDecimal(v, 0, SIM_MAX_NOISE, false, o.noise); }},
      {"--door-at", "minutes 0..1440",
       [&o](const std::string& v) {
         return ParseDecimal(v, 0, SIM_MAX_DOOR_AT_MINUTES, false, o.doorAtMinutes);
       }},
      {"--seed", "a whole number 1..1000000", intOption(1, SIM_MAX_EVERY, o.seed)},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    const std::size_t eq = name.find('=');
    // Only arguments starting with "--" are split at '='. "--port=1503" gives name "--port" and
    // value "1503". "--port=" gives an empty value, which ParseInt refuses.
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    // Help does not end parsing, so later arguments are still checked and their errors still
    // reported.
    if (name == "--help" || name == "-h") {
      o.help = true;
      continue;
    }
    // A flag written with '=' falls through to the table lookup, finds no row, and is reported as
    // "unknown option --split=yes", quoting the whole argument.
    if (name == "--split" && !inlineValue) {
      o.split = true;
      continue;
    }
    if (name == "--close-after-reply" && !inlineValue) {
      o.closeAfterReply = true;
      continue;
    }
    if (name == "--whole-degrees" && !inlineValue) {
      o.wholeDegrees = true;
      continue;
    }
    const TValued* option = nullptr;
    for (const auto& v : valued) {
      if (name == v.name) option = &v;
    }
    if (!option) {
      result.error = "unknown option " + args[i];
      return result;
    }
    // The next argument is always taken as the value, even one beginning with "--". So "--port
    // --speed" reports "--port --speed: expected a port number 0..65535".
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value: " + option->expected;
        return result;
      }
      value = args[++i];
    }
    if (!option->parse(value)) {
      result.error = name + " " + value + ": expected " + option->expected;
      return result;
    }
  }
  // ok is set only after every argument has been accepted. An empty list yields all the defaults.
  result.ok = true;
  return result;
}

// startTemp becomes tenths, rounded half away from zero: 21.5 gives 215 and 110 gives 1100. A
// roomConstantMinutes of 0 and a doorAtMinutes of -1 pass through unchanged for the room to
// interpret. A seed in 1..1000000 always fits unsigned.
TSimRoom SimRoomOf(const TSimOptions& options) {
  TSimRoom room;
  room.model = options.firstOrderRoom ? TSimRoom::FIRST_ORDER : TSimRoom::SAUNA;
  room.constantMinutes = options.roomConstantMinutes;
  room.startTemp = static_cast<int>(std::lround(options.startTemp * 10));
  room.heaterMinutes = options.heaterMinutes;
  room.sensorLagMinutes = options.sensorLagMinutes;
  room.noise = options.noise;
  room.wholeDegrees = options.wholeDegrees;
  room.doorAtMinutes = options.doorAtMinutes;
  room.seed = static_cast<unsigned>(options.seed);
  return room;
}

std::string SimUsage() {
  // The ranges and defaults in this text are written out by hand. They are not derived from the
  // SIM_MAX_ constants or the TSimOptions initialisers, so they must be changed together with
  // them.
  return "Usage: TepoSaunaSim [options]\n"
         "A simulated sauna controller served over Modbus TCP.\n"
         "\n"
         "Options:\n"
         "  --port N             TCP port (default 1502; 0 picks a free port)\n"
         "  --listen ADDR        IPv4 address to listen on (default 127.0.0.1;\n"
         "                       0.0.0.0 lets other machines reach it)\n"
         "  --speed N            simulated time runs N times faster (1..10000, default 1)\n"
         "  --max-seconds S      stop by itself after S seconds (default: no limit)\n"
         "  --delay-ms N         answer every request N ms late (0..10000)\n"
         "  --silent-every N     give no answer to every Nth request\n"
         "  --exception-every N  answer every Nth request with an exception (gateway target\n"
         "                       failed to respond)\n"
         "  --drop-every N       close the connection instead of answering every Nth request\n"
         "  --split              send every answer in two TCP segments, 150 ms apart\n"
         "  --close-after-reply  close the connection right after each answer, as some\n"
         "                       gateways do\n"
         "  --room KIND          sauna (default): the heater's stones warm the room, whose\n"
         "                       sensor lags behind; first-order: the room alone, no lag\n"
         "  --room-constant MIN  the room's constant in simulated minutes (at most 240;\n"
         "                       default 30 for the sauna, 20 for the first-order room)\n"
         "  --heater-constant MIN  the sauna's heater and stones' constant (default 8)\n"
         "  --sensor-lag MIN     the sauna's sensor follows the air this late (0..10, default 1)\n"
         "  --start-temp C       the room's temperature at start-up in degrees Celsius\n"
         "                       (0..110, default 21.5)\n"
         "  --noise C            each reading strays by this standard deviation (0..5, default 0)\n"
         "  --whole-degrees      the sensor reads whole degrees only\n"
         "  --door-at MIN        the sauna's door stands open for a minute, this many simulated\n"
         "                       minutes after the heater first goes on\n"
         "  --seed N             of the reading noise (default 1)\n"
         "  --help               show this text\n"
         "\n"
         "With the heater on, the room heats towards 130 degrees; the thermostat switches 0.5\n"
         "degrees either side of the set temperature (the sauna's hot stones carry it a degree or\n"
         "two beyond). With the heater off it cools towards 21.5 degrees. The sauna reaches 80\n"
         "degrees from 21.5 in about 40 minutes, the first-order room in 16.\n"
         "Requests are counted over all connections, from 1. Standard output gets one line per\n"
         "event, starting with \"listening ADDR:PORT\" once requests are accepted.\n";
}
