// A small JSON file, read within a bound on its size and replaced atomically: what the heat-up
// history and the plan store keep their data in. Failures are values; nothing is logged here, so
// each store tells of its own file in its own words.
#pragma once

#include <QJsonObject>
#include <QString>

// What reading a JSON file gave.
struct TJsonFileRead {
  enum TStatus {
    JSON_FILE_READ,        // Root holds the file's object
    JSON_FILE_MISSING,     // there is no such file
    JSON_FILE_TOO_BIG,     // larger than the bound: not read
    JSON_FILE_UNREADABLE,  // it could not be opened: Error tells why
    JSON_FILE_NOT_JSON,    // not a JSON object, or it grew beyond the bound while it was read
  };
  TStatus Status = JSON_FILE_MISSING;
  QJsonObject Root;
  QString Error;
};

// Reads `fileName` when it holds at most `maxSize` bytes, and no more than that even if it grows
// meanwhile.
TJsonFileRead ReadJsonFile(const QString& fileName, qint64 maxSize);

// Replaces `fileName` atomically with `root` as indented UTF-8 JSON, making its folder when
// needed. False, with `error` telling why, when it could not be written: the old file is then
// left as it was.
bool WriteJsonFile(const QString& fileName, const QJsonObject& root, QString& error);
