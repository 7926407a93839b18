/*
 * Keeps the plan file as JSON through ReadJsonFile and WriteJsonFile, holding the plan and the
 * safety confirmation between the two. Load first forgets what was held, sorts out missing,
 * oversized and unreadable files, then checks the kind, version, confirmation flag and the
 * optional plan object, and rejects the whole file if any check fails. It then turns an overdue
 * pending plan into a missed one and drops a started plan that is over. Save rebuilds the root
 * only from what is held now. STATE_NAMES maps states to their names in both directions.
 */
#include "PlanStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QtDebug>
#include <cmath>

#include "JsonFile.h"

namespace {

// Load treats any other value as damaged, and so is a missing "version", which toInt reads as 0.
constexpr int FORMAT_VERSION = 1;
const QLatin1String KIND("TepoSauna plan");
// A set temperature outside this range makes ReadPlan fail, so the whole file is then treated as
// damaged.
constexpr double MIN_TEMP = -50, MAX_TEMP = 200;

// Read by name in ReadPlan and by state in WritePlan; a name not listed here fails ReadPlan.
const struct {
  TStoredPlanState state;
  QLatin1String name;
} STATE_NAMES[] = {
    {STORED_PENDING, QLatin1String("pending")},
    {STORED_STARTED, QLatin1String("started")},
    {STORED_MISSED, QLatin1String("missed")},
};

// A value that is not a string, or does not parse as ISO 8601, gives an invalid QDateTime, which
// ReadPlan rejects.
QDateTime ReadTime(const QJsonValue& v) {
  return v.isString() ? QDateTime::fromString(v.toString(), Qt::ISODate) : QDateTime();
}

bool ReadPlan(const QJsonObject& o, TStoredPlan& plan) {
  plan.ReadyAt = ReadTime(o.value(QLatin1String("readyAt")));
  plan.Start = ReadTime(o.value(QLatin1String("start")));
  const QJsonValue temp = o.value(QLatin1String("setTemp"));
  // Defaulting to NaN makes a missing value fail the isfinite test below; the isDouble test also
  // rejects a number written as a string.
  plan.SetTemp = temp.toDouble(NAN);
  // For example, "setTemp": 250 is above MAX_TEMP, so the plan is refused even when both times are
  // valid.
  if (!plan.ReadyAt.isValid() || !plan.Start.isValid() || !temp.isDouble() ||
      !std::isfinite(plan.SetTemp) || plan.SetTemp < MIN_TEMP || plan.SetTemp > MAX_TEMP)
    return false;
  const QString state = o.value(QLatin1String("state")).toString();
  for (const auto& s : STATE_NAMES) {
    if (state == s.name) {
      plan.State = s.state;
      return true;
    }
  }
  // A missing or unknown state refuses the plan, even when the times and temperature are good.
  return false;
}

QJsonObject WritePlan(const TStoredPlan& plan) {
  QLatin1String state;
  for (const auto& s : STATE_NAMES)
    if (s.state == plan.State) state = s.name;
  // Times are written in UTC, and the temperature is rounded to tenths: 79.96 becomes 799.6,
  // rounds to 800, and is written as 80.0.
  return {
      {QLatin1String("readyAt"), plan.ReadyAt.toUTC().toString(Qt::ISODate)},
      {QLatin1String("setTemp"), std::round(plan.SetTemp * 10) / 10},
      {QLatin1String("start"), plan.Start.toUTC().toString(Qt::ISODate)},
      {QLatin1String("state"), state},
  };
}

}  // namespace

TPlanStore::TPlanStore(const QString& fileName) : FFileName(fileName) {}

TPlanStore::TStatus TPlanStore::Load(const QDateTime& now) {
  // Reset first, so every early return leaves no plan and the notice not confirmed.
  FPlan.reset();
  FSafetyConfirmed = false;
  const QString shown = QDir::toNativeSeparators(FFileName);
  const TJsonFileRead file = ReadJsonFile(FFileName, MAX_FILE_SIZE);
  switch (file.Status) {
    case TJsonFileRead::JSON_FILE_MISSING:
      return STORE_NO_FILE;
    case TJsonFileRead::JSON_FILE_TOO_BIG:
      qInfo("TepoSauna: the plan file %s is too large; it is ignored", qUtf8Printable(shown));
      return STORE_TOO_BIG;
    case TJsonFileRead::JSON_FILE_UNREADABLE:
      qInfo("TepoSauna: the plan file %s cannot be read: %s", qUtf8Printable(shown),
            qUtf8Printable(file.Error));
      return STORE_DAMAGED;
    case TJsonFileRead::JSON_FILE_NOT_JSON:
    // A file that is not JSON falls through, and the damaged test below reports it with the same
    // message as any other bad file.
    case TJsonFileRead::JSON_FILE_READ:
      break;
  }
  const QJsonObject& root = file.Root;
  const QJsonValue confirmed = root.value(QLatin1String("safetyConfirmed"));
  const QJsonValue plan = root.value(QLatin1String("plan"));
  TStoredPlan read;
  // An absent "plan" is accepted; a present one must be an object that ReadPlan accepts.
  const bool damaged =
      file.Status != TJsonFileRead::JSON_FILE_READ ||
      root.value(QLatin1String("kind")).toString() != KIND ||
      root.value(QLatin1String("version")).toInt() != FORMAT_VERSION || !confirmed.isBool() ||
      !(plan.isUndefined() || (plan.isObject() && ReadPlan(plan.toObject(), read)));
  if (damaged) {
    qInfo("TepoSauna: the plan file %s is damaged or not a plan; it is ignored",
          qUtf8Printable(shown));
    return STORE_DAMAGED;
  }
  FSafetyConfirmed = confirmed.toBool();
  if (plan.isObject()) {
    // Example: a pending plan with a start of 16:51, loaded at 17:00, comes back as missed.
    if (read.State == STORED_PENDING && read.Start <= now) read.State = STORED_MISSED;
    // Only a started plan whose ready time has passed is dropped; a missed plan is kept whatever
    // its times.
    if (!(read.State == STORED_STARTED && read.ReadyAt <= now)) FPlan = read;
  }
  return STORE_OK;
}

TPlanStore::TStatus TPlanStore::Save() {
  QJsonObject root{{QLatin1String("kind"), KIND},
                   {QLatin1String("version"), FORMAT_VERSION},
                   {QLatin1String("safetyConfirmed"), FSafetyConfirmed}};
  // With no plan the key is left out, which Load reads back as no plan.
  if (FPlan) root.insert(QLatin1String("plan"), WritePlan(*FPlan));
  QString error;
  // On failure WriteJsonFile fills `error`, which is logged with the native path.
  if (!WriteJsonFile(FFileName, root, error)) {
    qInfo("TepoSauna: the plan file %s cannot be written: %s",
          qUtf8Printable(QDir::toNativeSeparators(FFileName)), qUtf8Printable(error));
    return STORE_WRITE_FAILED;
  }
  return STORE_OK;
}

QString TPlanStore::FileBeside(const QString& historyFile) {
  // For example, a history file "/data/history.json" gives "/data/plan.json".
  return QFileInfo(historyFile).dir().filePath(QStringLiteral("plan.json"));
}
