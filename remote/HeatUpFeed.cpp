/*
 * Turns the register image into readings for a heat-up session and keeps the session's history. A
 * temperature poll end sets FTempRead, and the heater poll end after it takes one reading from the
 * image. The feed emits changed, and ready with the set temperature, when the session has them to
 * report. A completed heat-up is added to the history, and the session is given the learned data
 * again.
 */
#include "HeatUpFeed.h"

#include "RegisterImage.h"

THeatUpFeed::THeatUpFeed(const TRegisterImage& sauna, const QString& historyFile,
                         std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent),
      FSauna(sauna),
      FClock(std::move(clock)),
      FHistory(std::make_unique<THeatUpHistory>(historyFile)) {
  // The history is loaded and handed to the session before any reading comes.
  FHistory->Load();
  FSession.SetLearned(FHistory->Learned());
}

THeatUpFeed::~THeatUpFeed() = default;

void THeatUpFeed::TempPollEnd(int) {
  FTempRead = true;
}

void THeatUpFeed::HeaterPollEnd(int) {
  // A heater poll end with no temperature poll before it gives no reading.
  if (!FTempRead) return;
  FTempRead = false;
  // Without an injected clock the feed falls back to the system time.
  const QDateTime now = FClock ? FClock() : QDateTime::currentDateTime();
  // The registers hold tenths of a degree: 805 reads as 80.5.
  if (FSession.Reading(now, FSauna.ReadTableREG(SaunaMap::REG_TEMP) / 10.0,
                       FSauna.ReadTableREG(SaunaMap::REG_SET_TEMP) / 10.0,
                       FSauna.ReadTableBIT(SaunaMap::COIL_HEATER)))
    emit changed();
  if (FSession.TakeReadyNotice()) emit ready(FSession.SetTemp());
  THeatUpRecord record;
  if (FSession.TakeCompleted(record)) {
    FHistory->Add(record);
    // Refreshed after each completed record, so the next heat-up uses the new data.
    FSession.SetLearned(FHistory->Learned());
  }
}

void THeatUpFeed::LinkLost() {
  if (!FSession.LinkLost()) return;
  // Cleared so that a temperature poll read before the loss is not paired with a heater poll after
  // it.
  FTempRead = false;
  emit changed();
}
