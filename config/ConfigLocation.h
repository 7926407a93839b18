// Where the settings file lives.
#pragma once

#include <QString>

// The settings file `fileName` beside the program (`programDir`) when that folder is writable,
// so a portable copy keeps its settings with it; otherwise in the user's configuration folder
// for this application (created when missing), so an installed program under a read-only
// prefix still keeps the user's settings.
QString SettingsFilePath(const QString& programDir, const QString& fileName);
