#include "ConfigLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Whether a file can be created in dir: the only test that also holds for root and for
// folders whose permissions say one thing and whose file system (read-only mount) another.
bool CanCreateFilesIn(const QString& dir) {
  QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".write-test-XXXXXX")));
  return probe.open();
}

}  // namespace

QString SettingsFilePath(const QString& programDir, const QString& fileName) {
  if (CanCreateFilesIn(programDir)) return QDir(programDir).filePath(fileName);
  const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(userDir);
  return QDir(userDir).filePath(fileName);
}

QString SettingsPresetPath(const QString& programDir, const QString& fileName) {
  const QString beside = QDir(programDir).filePath(fileName);
  if (!QFileInfo(beside).isFile() || CanCreateFilesIn(programDir)) return QString();
  return beside;
}
