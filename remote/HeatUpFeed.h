// Feeds the heat-up session from the standing polls: each coil poll completed after a register
// poll is one reading of temperature, set temperature and heater. Completed heat-ups go into the
// history, which teaches the session the room.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "HeatUpHistory.h"
#include "HeatUpSession.h"

class TRegisterImage;

class THeatUpFeed : public QObject {
  Q_OBJECT
 public:
  // `historyFile`: where completed heat-ups are kept; `clock`: the wall clock the readings are
  // timed by (empty: the system's).
  THeatUpFeed(const TRegisterImage& sauna, const QString& historyFile,
              std::function<QDateTime()> clock, QObject* parent = nullptr);
  ~THeatUpFeed() override;

  const THeatUpSession& Session() const { return FSession; }
  const THeatUpHistory& History() const { return *FHistory; }

  // Completion events of the standing polls that hold registers 14/15 and coil 41.
  void TempPollEnd(int SlotNum);
  void HeaterPollEnd(int SlotNum);
  // The link is down or polling stopped: no estimate until readings come again.
  void LinkLost();

 signals:
  // What the session shows (estimate, curve) has changed.
  void changed();
  // The set temperature has been reached: once per heat-up.
  void ready(double setTemp);

 private:
  const TRegisterImage& FSauna;
  std::function<QDateTime()> FClock;
  THeatUpSession FSession;
  std::unique_ptr<THeatUpHistory> FHistory;
  bool FTempRead = false;  // the registers have been read since the last coil read
};
