// One named, typed setting of the settings store (TSettingsFile, SettingsFile.h).
#pragma once

#include <cstdint>

#include <QString>

// Which value field of a TConfigRecord is the record's value, and so how it is written to the
// settings file: a boolean as "1" or "0", an integer in decimal, a string unchanged.
enum TRecordType : std::uint8_t {
  TRECORD_BOOL = 0,
  TRECORD_INT = 1,
  TRECORD_STR = 2,
};

// One setting. Every record carries all three value fields; only the one named by RType goes to
// and comes from the file. For a boolean or integer record ValStr holds the record's text as last
// read from or written to the file (empty until the first file operation).
struct TConfigRecord {
  QString Name;  // also the name of the record's element in the file
  TRecordType RType = TRECORD_STR;
  bool ValBool = false;
  int ValInt = 0;
  QString ValStr;
};
