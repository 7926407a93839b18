// The heat-up of the sauna as the polled readings show it: the temperature curve since the
// heater went on, an estimate of when the set temperature will be reached, and the one notice
// per heat-up that it has been. Plain logic on injected wall-clock times; no timers, no I/O.
#pragma once

#include <QDateTime>
#include <QVector>
#include <memory>

#include "HeatModel.h"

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
