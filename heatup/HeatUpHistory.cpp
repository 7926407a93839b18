#include "HeatUpHistory.h"

#include <QDir>
#include <QStandardPaths>

THeatUpHistory::THeatUpHistory(const QString& fileName) : FFileName(fileName) {}

THeatUpHistory::TStatus THeatUpHistory::Load() {
  return HISTORY_NO_FILE;
}

THeatUpHistory::TStatus THeatUpHistory::Add(const THeatUpRecord& record) {
  FRecords.append(record);
  return HISTORY_WRITE_FAILED;
}

THeatRoom THeatUpHistory::Learned() const {
  return {};
}

QString HeatUpHistoryFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("heatups.json"));
}
