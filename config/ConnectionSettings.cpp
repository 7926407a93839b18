/*
 * Registers the connection records on a store, picks where its file lives, and copies the records
 * to and from TConnectionSettings. Load and Store address records by number, so they need a store
 * that RegisterConnectionRecords set up first.
 */
#include "ConnectionSettings.h"

#include <QCoreApplication>
#include <QDir>

#include "ConfigLocation.h"

void RegisterConnectionRecords(TSettingsFile& config) {
  // A default-made struct supplies the defaults, so a freshly written file holds the same values
  // as TConnectionSettings{}.
  const TConnectionSettings defaults;
  config.SetConfigName(QLatin1String(TConnectionSettings::CONFIG_NAME));
  // This order gives the numbers 1..6 of TTepoRecord; reordering these calls makes ReadVal and
  // WriteVal hit the wrong records.
  config.AddRecord(QStringLiteral("ServerTCP-IP"), defaults.address);
  config.AddRecord(QStringLiteral("ServerTCP-Port"), defaults.port);
  config.AddRecord(QStringLiteral("ServerTCP-ConstIP"), defaults.constIp);
  config.AddRecord(QStringLiteral("ServerTCP-AutoIP"), defaults.autoIp);
  config.AddRecord(QStringLiteral("ServerTCP-ConnectAuto"), defaults.connectAuto);
  config.AddRecord(QStringLiteral("ServerTCP-ChosenIP"), defaults.chosenIp);
}

void OpenConnectionSettings(TSettingsFile& config, const QString& folder) {
  RegisterConnectionRecords(config);
  const QString file = QLatin1String(TConnectionSettings::FILE_NAME);
  if (folder.isEmpty()) {
    const QString programDir = QCoreApplication::applicationDirPath();
    config.SetFileName(SettingsFilePath(programDir, file));
    // Empty when the program's folder is writable or holds no such file, so OpenFile then has no
    // preset.
    config.SetPresetFileName(SettingsPresetPath(programDir, file));
  } else {
    // An explicit folder gets no preset: a missing file there is first written with the defaults.
    config.SetFileName(QDir(folder).filePath(file));
  }
  config.OpenFile();
}

TConnectionSettings TConnectionSettings::Load(const TSettingsFile& config) {
  TConnectionSettings settings;
  config.ReadVal(RECORD_SERVER_IP, settings.address);
  config.ReadVal(RECORD_SERVER_PORT, settings.port);
  config.ReadVal(RECORD_CONST_IP, settings.constIp);
  config.ReadVal(RECORD_AUTO_IP, settings.autoIp);
  config.ReadVal(RECORD_CONNECT_AUTO, settings.connectAuto);
  config.ReadVal(RECORD_CHOSEN_IP, settings.chosenIp);
  return settings;
}

void TConnectionSettings::Store(TSettingsFile& config) const {
  config.WriteVal(RECORD_SERVER_IP, address);
  config.WriteVal(RECORD_SERVER_PORT, port);
  config.WriteVal(RECORD_CONST_IP, constIp);
  config.WriteVal(RECORD_AUTO_IP, autoIp);
  config.WriteVal(RECORD_CONNECT_AUTO, connectAuto);
  config.WriteVal(RECORD_CHOSEN_IP, chosenIp);
}

bool WriteLoopbackSettings(const QString& filePath, int port) {
  TSettingsFile config;
  RegisterConnectionRecords(config);
  TConnectionSettings settings;
  settings.address = QStringLiteral("127.0.0.1");
  settings.port = port;
  settings.Store(config);
  // Only STATUS_DONE means the file was written.
  config.SaveFile(filePath);
  return config.Status() == TSettingsFile::STATUS_DONE;
}
