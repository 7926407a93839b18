// The heat-up of the sauna as the polled readings show it: the temperature curve since the
// heater went on, an estimate of when the set temperature will be reached, and the one notice
// per heat-up that it has been. Plain logic on injected wall-clock times; no timers, no I/O.
#pragma once

#include <QDateTime>
#include <QVector>
#include <memory>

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

// What the ready box and the curve show.
struct THeatEstimate {
  enum TState {
    NONE,     // heater off, link lost, or no sound estimate (yet)
    HEATING,  // more than READY_BAND below the set temperature; the fields below are set
    READY     // within READY_BAND of the set temperature (or above it)
  };
  TState State = NONE;
  double MinutesLeft = 0;          // HEATING: minutes from the last reading to ready
  QDateTime ReadyAt;               // HEATING: wall-clock time of ready
  QVector<THeatPoint> Projection;  // HEATING: the expected curve from the last reading to ready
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

// Fed with every polled reading: temperature = register 15 / 10.0, set temperature = register
// 14 / 10.0, heater = coil 41; only while the link delivers them (LinkLost when it drops, so
// stale values are not taken for a temperature that stopped rising). With a history
// (HeatUpHistory.h) the owner typically does
//
//   at start:        history.Load(); session.SetLearned(history.Learned());
//   each reading:    if (session.Reading(now, temp, setTemp, heaterOn)) redraw what shows it;
//                    if (session.TakeReadyNotice()) notify the user;
//                    if (session.TakeCompleted(record)) history.Add(record), and
//                    session.SetLearned(history.Learned()).
//
// The readings are judged as a signal (THeatUpSmoother): a robust line through the last 45 s
// (the last ten readings, up to 2.5 minutes back, when they come further apart) gives the smoothed
// temperature, the scatter about it the noise; a fall counts only when the smoothed temperature
// falls further than the noise explains. A short fall (a door opened) is left out of the fit with
// the recovery after it, and the curve from before it goes on, moved later by the time the room
// lost. A fall that does not recover within minutes starts the fit afresh. Every half minute the
// curve of THeatRoom is fitted to the rise so far, guided by the learned room (today's readings
// then mostly tell how today's rise compares) or, with nothing learned, by what saunas are like.
// The estimate is the time the fitted curve takes from now to the set temperature less READY_BAND;
// nothing (state NONE) while the readings show too little of the rise, or when the curve levels off
// below the set temperature or reaches it only after more than ten hours.
//
// "Ready" comes when the smoothed temperature is within READY_BAND of the set temperature (with
// the noise's and the sensor's resolution's margin) and stays until the heater goes off, the set
// temperature is raised above the temperature, or the temperature falls clearly and for
// minutes. Every rule goes by the minutes the readings cover, not by their number: readings a
// second or fifteen seconds apart, evenly or with some missed, serve alike. The work per reading
// is bounded: a few dozen readings in the smoother, and a fit to at most a few hundred points
// every half minute.
class THeatUpSession {
 public:
  // The set temperature counts as reached this close below it.
  static constexpr double READY_BAND = 1.0;

  THeatUpSession();
  ~THeatUpSession();
  THeatUpSession(const THeatUpSession&) = delete;
  THeatUpSession& operator=(const THeatUpSession&) = delete;

  // The room learned from earlier heat-ups: it gives an estimate early in a heat-up and guides
  // the fit. An invalid or implausible room means none learned.
  void SetLearned(const THeatLearned& learned);
  const THeatLearned& Learned() const { return FLearned; }

  // One polled reading at wall-clock time `now`. A heat-up starts when the heater is seen
  // switched on, and ends when it is seen off. Returns true when anything shown changed: the
  // curve, the set temperature, the state, the whole minutes left or the minute of ReadyAt.
  bool Reading(const QDateTime& now, double temp, double setTemp, bool heaterOn);

  // The link dropped: no estimate until the next reading. The heat-up goes on; the readings
  // after the gap continue its curve. Returns true when the state changed.
  bool LinkLost();

  // The temperature since the heater went on (empty before the first heat-up). Kept after the
  // heater goes off until the next heat-up starts; bounded in length.
  const QVector<THeatPoint>& Curve() const { return FCurve; }
  double SetTemp() const { return FSetTemp; }
  bool HeaterOn() const { return FHeaterOn; }
  THeatEstimate Estimate() const { return FEstimate; }
  // The smoothed temperature and the noise of the readings, in degrees.
  double Smoothed() const;
  double Noise() const;

  // True once per heat-up, when it becomes ready after it started below the set temperature;
  // not again while the temperature wavers around the set point or falls back; again after the
  // heater is switched on anew or the set temperature is raised above the temperature.
  bool TakeReadyNotice();

  // True once per heat-up that reached its set temperature from well below it: `record` then
  // holds it, ready for the history, with the constants fitted to its whole rise (invalid ones
  // when those were implausible).
  bool TakeCompleted(THeatUpRecord& record);

 private:
  struct TState;
  void Start(const QDateTime& now, double temp, double setTemp);
  void NewPart(bool fresh);
  void Track(bool pointClosed);
  void EndDip();
  void ShiftAfterDip();
  void Refit();
  void UpdateReadyMinutes();
  double LearnedMinutesLeft() const;
  void UpdateEstimate();
  void Complete();
  double FallBand() const;

  std::unique_ptr<TState> F;
  THeatLearned FLearned;
  QVector<THeatPoint> FCurve;
  double FSetTemp = 0;
  bool FHeaterOn = false;
  THeatEstimate FEstimate;
};
