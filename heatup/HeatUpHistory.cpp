/*
 * Keeps the completed heat-ups in a JSON file: Load reads and validates every record, Add appends
 * one and rewrites the whole file, and Learned turns the newest usable records into medians of
 * their constants. The list is in file order, with new records appended at its end, and it is
 * trimmed from the front to MAX_RECORDS both on load and on add. A record that fails any check is
 * dropped and the load is reported as damaged. The records that passed stay in memory and are
 * written out with the next Add.
 */
#include "HeatUpHistory.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "JsonFile.h"
#include "Median.h"

namespace {

constexpr int FORMAT_VERSION = 2;
// Sane limits of a record read from the file.
constexpr double MIN_TEMP = -50;
constexpr double MAX_TEMP = 200;
constexpr double MAX_MINUTES = 24 * 60;

// Returns false for a non-number, NaN, infinity or anything outside [min, max]; out receives the
// value either way.
bool InRange(const QJsonValue& v, double min, double max, double& out) {
  if (!v.isDouble()) return false;
  out = v.toDouble();
  return std::isfinite(out) && out >= min && out <= max;
}

bool ReadRecord(const QJsonValue& value, THeatUpRecord& r) {
  if (!value.isObject()) return false;
  const QJsonObject o = value.toObject();
  r.Started = QDateTime::fromString(o.value(QLatin1String("started")).toString(), Qt::ISODate);
  if (!r.Started.isValid() ||
      !InRange(o.value(QLatin1String("startTemp")), MIN_TEMP, MAX_TEMP, r.StartTemp) ||
      !InRange(o.value(QLatin1String("endTemp")), MIN_TEMP, MAX_TEMP, r.EndTemp) ||
      !InRange(o.value(QLatin1String("setTemp")), MIN_TEMP, MAX_TEMP, r.SetTemp) ||
      !InRange(o.value(QLatin1String("minutes")), 0, MAX_MINUTES, r.Minutes))
    return false;
  // The constants: all three or none (none also for an older record, which knew two).
  const QJsonValue tau = o.value(QLatin1String("tauMinutes"));
  const QJsonValue asymptote = o.value(QLatin1String("asymptote"));
  const QJsonValue heater = o.value(QLatin1String("heaterMinutes"));
  // A record without constants is still accepted: its Room stays invalid and its Rise empty.
  if (tau.isUndefined() && asymptote.isUndefined() && heater.isUndefined()) return true;
  THeatRoom room;
  if (!InRange(tau, 0.1, 10000, room.TauMinutes) ||
      !InRange(asymptote, MIN_TEMP, 1000, room.Asymptote))
    return false;
  // Tau and asymptote without a heater constant is the older form. It is accepted, but room is not
  // copied into r.Room, so the record counts as having no constants.
  if (heater.isUndefined()) return true;
  if (!InRange(heater, 0.01, 10000, room.HeaterMinutes)) return false;
  r.Room = room;
  const QJsonValue rise = o.value(QLatin1String("rise"));
  if (rise.isUndefined()) return true;
  // Each rise point must be an in-range pair with strictly rising minutes. One bad point rejects
  // the whole record, and so do more than MAX_RISE_POINTS points.
  if (!rise.isArray() || rise.toArray().size() > THeatUpRecord::MAX_RISE_POINTS) return false;
  for (const QJsonValue& v : rise.toArray()) {
    const QJsonArray pair = v.toArray();
    THeatPoint p;
    if (pair.size() != 2 || !InRange(pair[0], 0, MAX_MINUTES, p.Minutes) ||
        !InRange(pair[1], MIN_TEMP, MAX_TEMP, p.Temp) ||
        (!r.Rise.isEmpty() && p.Minutes <= r.Rise.last().Minutes))
      return false;
    r.Rise.append(p);
  }
  return true;
}

QJsonObject WriteRecord(const THeatUpRecord& r) {
  // Two decimals are plenty and keep the file short.
  auto round2 = [](double v) { return std::round(v * 100) / 100; };
  QJsonObject o{
      {QLatin1String("started"), r.Started.toUTC().toString(Qt::ISODate)},
      {QLatin1String("startTemp"), round2(r.StartTemp)},
      {QLatin1String("endTemp"), round2(r.EndTemp)},
      {QLatin1String("setTemp"), round2(r.SetTemp)},
      {QLatin1String("minutes"), round2(r.Minutes)},
  };
  // Constants and rise are written only for a valid room, so a rise held with invalid constants is
  // not saved; an empty rise is left out altogether.
  if (r.Room.Valid()) {
    o.insert(QLatin1String("tauMinutes"), round2(r.Room.TauMinutes));
    o.insert(QLatin1String("asymptote"), round2(r.Room.Asymptote));
    o.insert(QLatin1String("heaterMinutes"), round2(r.Room.HeaterMinutes));
    QJsonArray rise;
    for (const THeatPoint& p : r.Rise)
      rise.append(QJsonArray{round2(p.Minutes), round2(p.Temp)});
    if (!rise.isEmpty()) o.insert(QLatin1String("rise"), rise);
  }
  return o;
}

}  // namespace

THeatUpHistory::THeatUpHistory(const QString& fileName) : FFileName(fileName) {}

THeatUpHistory::TStatus THeatUpHistory::Load() {
  FRecords.clear();
  const TJsonFileRead read = ReadJsonFile(FFileName, MAX_FILE_SIZE);
  switch (read.Status) {
    case TJsonFileRead::JSON_FILE_MISSING:
      return HISTORY_NO_FILE;
    case TJsonFileRead::JSON_FILE_TOO_BIG:
      qInfo("TepoSauna: the heat-up history %s is too large; it is ignored and rebuilt",
            qUtf8Printable(QDir::toNativeSeparators(FFileName)));
      return HISTORY_TOO_BIG;
    case TJsonFileRead::JSON_FILE_UNREADABLE:
      qInfo("TepoSauna: the heat-up history %s cannot be read: %s",
            qUtf8Printable(QDir::toNativeSeparators(FFileName)), qUtf8Printable(read.Error));
      return HISTORY_DAMAGED;
    // Content that is not JSON falls through and is reported as damaged below, with no records
    // read.
    case TJsonFileRead::JSON_FILE_NOT_JSON:
    case TJsonFileRead::JSON_FILE_READ:
      break;
  }
  const QJsonValue list = read.Root.value(QLatin1String("heatups"));
  bool damaged = read.Status != TJsonFileRead::JSON_FILE_READ || !list.isArray();
  if (!damaged) {
    for (const QJsonValue& value : list.toArray()) {
      THeatUpRecord record;
      if (ReadRecord(value, record)) {
        FRecords.append(record);
      } else {
        damaged = true;
      }
    }
    // Removing from the front keeps the last MAX_RECORDS records of the file; with 5 too many,
    // records 0 to 4 go.
    if (FRecords.size() > MAX_RECORDS) FRecords.remove(0, FRecords.size() - MAX_RECORDS);
  }
  if (!damaged) return HISTORY_OK;
  qInfo(
      "TepoSauna: the heat-up history %s is damaged; %d heat-ups read from it, the file is "
      "rebuilt",
      qUtf8Printable(QDir::toNativeSeparators(FFileName)), int(FRecords.size()));
  return HISTORY_DAMAGED;
}

THeatUpHistory::TStatus THeatUpHistory::Add(const THeatUpRecord& record) {
  // The record joins the in-memory list even when the write below fails, so a later successful Add
  // still saves it.
  FRecords.append(record);
  if (FRecords.size() > MAX_RECORDS) FRecords.remove(0, FRecords.size() - MAX_RECORDS);

  QJsonArray list;
  for (const THeatUpRecord& r : FRecords)
    list.append(WriteRecord(r));
  const QJsonObject root{{QLatin1String("version"), FORMAT_VERSION},
                         {QLatin1String("heatups"), list}};
  QString error;
  if (!WriteJsonFile(FFileName, root, error)) {
    qInfo("TepoSauna: the heat-up history %s cannot be written: %s",
          qUtf8Printable(QDir::toNativeSeparators(FFileName)), qUtf8Printable(error));
    return HISTORY_WRITE_FAILED;
  }
  return HISTORY_OK;
}

THeatLearned THeatUpHistory::Learned() const {
  QVector<double> taus, asymptotes, heaters, starts;
  THeatLearned learned;
  // Walks back from the newest record and stops once LEARN_FROM sets of constants are collected;
  // records with invalid or implausible constants are skipped and do not count.
  for (qsizetype i = FRecords.size() - 1; i >= 0 && taus.size() < LEARN_FROM; --i) {
    const THeatRoom& room = FRecords[i].Room;
    if (!room.Valid() || !room.Plausible()) continue;
    taus.append(room.TauMinutes);
    asymptotes.append(room.Asymptote);
    heaters.append(room.HeaterMinutes);
    starts.append(FRecords[i].StartTemp);
    // Only records whose rise has at least two points join Rises, so Rises can be shorter than the
    // number of constants taken.
    if (FRecords[i].Rise.size() >= 2) learned.Rises.append(FRecords[i]);
  }
  // With no usable record, a default THeatLearned is returned, whose room is invalid.
  if (taus.isEmpty()) return {};
  // The values follow THeatRoom's field order: room constant, asymptote, heater constant, start
  // temperature, record count.
  learned.Room = {Median(taus), Median(asymptotes), Median(heaters), Median(starts),
                  int(taus.size())};
  return learned;
}

QString HeatUpHistoryFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("heatups.json"));
}
