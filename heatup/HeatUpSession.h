// The heat-up of the sauna as the polled readings show it: the temperature curve since the
// heater went on, an estimate of when the set temperature will be reached, and the one notice
// per heat-up that it has been. Plain logic on injected wall-clock times; no timers, no I/O.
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

// The two constants of the room's first-order heating curve
//   T(t) = Asymptote - (Asymptote - T0) * exp(-t / TauMinutes),
// fitted to one heat-up, or learned from several. Invalid (TauMinutes 0) when not known.
struct THeatRoom {
  double TauMinutes = 0;  // the room constant: time to cover 63 % of the way to the asymptote
  double Asymptote = 0;   // where the temperature would settle with the heater on for good

  bool Valid() const { return TauMinutes > 0; }
};

// A fitted heating curve:
//   T(t) = Asymptote + Offset * exp(-t / TauMinutes), t in minutes from the first point of the
// readings it was fitted to. Offset is T(0) - Asymptote: below 0 for a rising curve.
struct THeatModel {
  bool Valid = false;
  double TauMinutes = 0;
  double Asymptote = 0;
  double Offset = 0;

  double At(double minutes) const;
  // Minutes from the first point until the curve reaches `temp`; negative when it never does.
  double MinutesTo(double temp) const;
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
  THeatRoom Room;      // constants fitted to this heat-up
};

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
// The estimate fits T(t) = Asymptote - (Asymptote - T0) * exp(-t / tau) to the readings since
// the heater went on (or since the temperature last fell by a degree, or left the set point),
// guided by the learned constants while the readings show little of the curve. It says nothing
// (state NONE) while the readings do not rise, or when the fitted curve levels off below the set
// temperature or reaches it only after more than ten hours. The work per reading is bounded: the
// fitted readings are thinned to at most a few hundred points.
class THeatUpSession {
 public:
  // The set temperature counts as reached this close below it.
  static constexpr double READY_BAND = 1.0;

  THeatUpSession() = default;

  // Room constants learned from earlier heat-ups: they give an estimate before the current
  // heat-up has shown enough of its curve. An invalid room means none learned.
  void SetLearned(const THeatRoom& room);
  const THeatRoom& Learned() const { return FLearned; }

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

  // True once per heat-up, at the first reading within READY_BAND of the set temperature after
  // the heat-up started below it; not again while the temperature wavers around the set point
  // or falls back; again after the heater is switched on anew or the set temperature is raised
  // above the temperature.
  bool TakeReadyNotice();

  // True once per heat-up that reached its set temperature with a fitted curve: `record` then
  // holds it, ready for the history.
  bool TakeCompleted(THeatUpRecord& record);

 private:
  void Start(const QDateTime& now, double temp, double setTemp);
  void RestartSegment();
  bool AddFitPoint(const THeatPoint& point);
  void Refit();
  void UpdateEstimate(double minutes, double temp);
  void Complete(double minutes, double temp);

  THeatRoom FLearned;
  QVector<THeatPoint> FCurve;
  double FSetTemp = 0;
  bool FHeaterOn = false;
  THeatEstimate FEstimate;

  QDateTime FStart;        // when the heater was seen switched on
  QDateTime FLastReading;  // time of the last reading of this heat-up
  // The part of the heat-up the curve is fitted to: since the heater went on, or since the
  // temperature last fell or was held at the set point by the thermostat.
  QVector<THeatPoint> FSegment;
  double FSegmentPeak = 0;
  bool FSegmentAtSet = false;  // a reading of this segment reached the set temperature
  THeatModel FModel;           // fitted to FSegment
  THeatRoom FSessionRoom;      // constants of an earlier segment of this heat-up
  bool FArmed = false;         // the ready notice is due when the set temperature is reached
  bool FNotice = false;
  bool FCompletedDone = false;  // this heat-up's record was made (or cannot be)
  bool FHasCompleted = false;
  THeatUpRecord FCompleted;
};
