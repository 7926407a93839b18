// The program's connection settings: where the controller is and how polling starts, as they
// are kept in the settings file.
#pragma once

#include <QString>

#include "SettingsFile.h"

// The connection settings, by record number in the settings file.
enum TTepoRecord : int {
  RECORD_SERVER_IP = 1,
  RECORD_SERVER_PORT = 2,
  RECORD_CONST_IP = 3,
  RECORD_AUTO_IP = 4,
  RECORD_CONNECT_AUTO = 5,
  RECORD_CHOSEN_IP = 6
};

// Names the settings file's root and registers the connection records with the defaults of
// TConnectionSettings, in record order: the one registration of the program's records, which
// the settings file's tests and its fuzz target use too. A file from before the sixth record
// reads as one whose sixth record is empty.
void RegisterConnectionRecords(TSettingsFile& config);

// Registers the connection records and reads the settings file from the folder; with no folder,
// from beside the program when that folder is writable, else from the user's configuration
// folder (with a file beside the program as its preset). The store's Status tells how it went.
void OpenConnectionSettings(TSettingsFile& config, const QString& folder);

// The connection records as values; a default-made one holds the defaults a first start
// writes.
struct TConnectionSettings {
  // The settings file's root element and the file's name.
  static constexpr const char* CONFIG_NAME = "TepoSauna_Config";
  static constexpr const char* FILE_NAME = "TepoSauna_Config.xml";

  QString address = QStringLiteral("192.168.0.222");  // ServerTCP-IP
  int port = 502;                                     // ServerTCP-Port
  bool constIp = true;                                // ServerTCP-ConstIP
  bool autoIp = false;      // ServerTCP-AutoIP: search for the link device at each start
  bool connectAuto = true;  // ServerTCP-ConnectAuto: poll from the program's start
  // ServerTCP-ChosenIP: the controller the user chose when the search found several; polled
  // without asking again as long as a search finds it. Empty: none chosen.
  QString chosenIp;

  // The values of a store whose records RegisterConnectionRecords registered.
  static TConnectionSettings Load(const TSettingsFile& config);
  // Writes the values into such a store (the file is written by its SaveFile).
  void Store(TSettingsFile& config) const;

  bool operator==(const TConnectionSettings&) const = default;
};

// Writes a settings file for a controller at 127.0.0.1:port (fixed address, polling from the
// start), as the demo and the benchmark hand to a window of their own. False when it could not
// be written.
bool WriteLoopbackSettings(const QString& filePath, int port);
