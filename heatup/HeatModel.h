// The heat model: the curve a sauna's temperature follows while it heats, its constants as
// fitted to one heat-up or learned from several, and a completed heat-up as the history keeps
// it. Plain data and arithmetic; no I/O.
#pragma once

#include <QDateTime>
#include <QVector>

// Temperatures in this library are degrees Celsius as doubles. The controller's registers hold
// tenths of a degree: the caller passes register / 10.0.

// One point of a heat-up curve: minutes since the heater went on, and the temperature then.
struct THeatPoint {
  double Minutes = 0;
  double Temp = 0;
};

// Bounds of a physically plausible room: its constant in minutes and where it would settle.
inline constexpr double HEAT_ROOM_MIN_TAU = 5;
inline constexpr double HEAT_ROOM_MAX_TAU = 240;
inline constexpr double HEAT_ROOM_MIN_ASYMPTOTE = 40;
inline constexpr double HEAT_ROOM_MAX_ASYMPTOTE = 250;

// Bounds of the two constants the fit looks within, in minutes.
inline constexpr double HEAT_FIT_MIN_TAU = 3;
inline constexpr double HEAT_FIT_MAX_TAU = 400;
inline constexpr double HEAT_FIT_MIN_HEATER = 0.2;
inline constexpr double HEAT_FIT_MAX_HEATER = 40;
// The heater's constant stays clearly below the room's: otherwise the two parts of the curve
// cannot be told apart.
inline constexpr double HEAT_MAX_HEATER_SHARE = 0.7;

// The constants of a sauna's heat-up: the heater warms its stones, which warm the room (air and
// walls), whose sensor follows with a lag. Seen at the sensor, the temperature rises as
//   T(t) = Asymptote + R * exp(-t / TauMinutes) + H * exp(-t / HeaterMinutes),
// slowly while the stones warm (the heater's constant, the sensor's lag included), then at the
// room's pace, levelling off towards the asymptote. Fitted to one heat-up's whole rise, or
// learned from several (medians). Invalid when not known; records of an older version, which
// knew the room constant alone, are invalid too.
struct THeatRoom {
  double TauMinutes = 0;     // the room constant: time to cover 63 % of the way
  double Asymptote = 0;      // where the temperature would settle with the heater on for good
  double HeaterMinutes = 0;  // the stones' constant, the sensor's lag included
  double StartTemp = 0;      // learned: the temperature the heat-ups started at
  int Records = 0;           // learned: from this many heat-ups

  bool Valid() const { return TauMinutes > 0 && HeaterMinutes > 0; }
  // Within the bounds a sauna can have.
  bool Plausible() const;
};

// A fitted heating curve (see THeatRoom), minutes counted from its origin.
struct THeatModel {
  bool Valid = false;
  double TauMinutes = 0;
  double HeaterMinutes = 0;
  double Asymptote = 0;
  double RoomPart = 0;    // R
  double HeaterPart = 0;  // H

  double At(double minutes) const;
  double Slope(double minutes) const;  // degrees per minute
  // The first minute from `from` on at which the curve reaches `temp` (`from` when it is
  // there already); negative when it never does.
  double MinutesTo(double temp, double from) const;
};

// A completed heat-up, as kept in the history.
struct THeatUpRecord {
  QDateTime Started;  // when the heater went on (UTC)
  double StartTemp = 0;
  double EndTemp = 0;  // the temperature when the set temperature was reached
  double SetTemp = 0;
  double Minutes = 0;  // from heater on to ready
  THeatRoom Room;      // constants fitted to this heat-up's whole rise; invalid when implausible
  // The rise itself, smoothed, while the room heated (minutes since heater on, less the minutes
  // a door cost; at most MAX_RISE_POINTS); empty when the constants are invalid.
  QVector<THeatPoint> Rise;

  static constexpr int MAX_RISE_POINTS = 48;
};

// What earlier heat-ups of the room teach: the medians of their constants, and the latest few
// rises themselves (newest first), each with its own constants.
struct THeatLearned {
  THeatRoom Room;
  QVector<THeatUpRecord> Rises;

  bool Valid() const { return Room.Valid(); }
};

// The minute the recorded rise first reached `temp`: between its points on a straight line,
// beyond its end along its room's curve, which there is the room constant's alone. NaN when the
// room would never get there.
double RiseTimeAt(const THeatUpRecord& record, double temp);
// The temperature of the recorded rise `minutes` after heater on (its last beyond its end).
double RiseTempAt(const THeatUpRecord& record, double minutes);
// Minutes the recorded rise took from `from` to `to` degrees; negative when it cannot tell.
double RiseMinutes(const THeatUpRecord& record, double from, double to);
