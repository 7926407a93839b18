// Where the settings file lives.
#pragma once

#include <QString>

// The settings file `fileName` beside the program (`programDir`) when that folder is writable,
// so a portable copy keeps its settings with it; otherwise in the user's configuration folder
// for this application (created when missing), so an installed program under a read-only
// prefix still keeps the user's settings.
QString SettingsFilePath(const QString& programDir, const QString& fileName);

// The settings file `fileName` beside the program when SettingsFilePath chose another place for
// it (the program's folder is not writable) and such a file exists there: a portable copy on
// read-only media, or an administrator's preset beside an installed program. It is read while
// the user's own file does not exist yet, and is never written. Empty otherwise.
QString SettingsPresetPath(const QString& programDir, const QString& fileName);
