// The settings folder of an installed program, for the program with its window and the one
// without.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

// The user's configuration folder when the program is installed (its metainfo file lies where
// TEPO_INSTALLED_MARKER, relative to the program's folder, says), also where the program's own
// folder happens to be writable (as for root); empty otherwise, which leaves the choice to the
// settings file's own rule (beside the program when that folder is writable).
inline QString InstalledSettingsDir() {
#ifdef TEPO_INSTALLED_MARKER
  const QDir programDir(QCoreApplication::applicationDirPath());
  if (QFileInfo::exists(programDir.filePath(QStringLiteral(TEPO_INSTALLED_MARKER)))) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir;
  }
#endif
  return {};
}
