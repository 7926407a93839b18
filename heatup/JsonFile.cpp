/*
 * Reads one JSON object from disk within a size bound and writes one back through QSaveFile, so
 * that a write either replaces the whole file or leaves the old one. The reader checks the size
 * before it opens the file and again on the bytes it actually got.
 */
#include "JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

TJsonFileRead ReadJsonFile(const QString& fileName, qint64 maxSize) {
  TJsonFileRead read;
  QFile file(fileName);
  // A missing file keeps the default status, JSON_FILE_MISSING, with an empty Root.
  if (!file.exists()) return read;
  if (file.size() > maxSize) {
    read.Status = TJsonFileRead::JSON_FILE_TOO_BIG;
    return read;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    read.Status = TJsonFileRead::JSON_FILE_UNREADABLE;
    read.Error = file.errorString();
    return read;
  }
  // The size was checked before opening; read no more than the bound even if it grew since.
  const QByteArray data = file.read(maxSize + 1);
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  // Reading one byte past the bound exposes growth: with maxSize 1000 and a file grown to 1500
  // bytes, 1001 bytes arrive and the file is reported as not JSON. A valid array at the top also
  // lands here.
  if (data.size() > maxSize || error.error != QJsonParseError::NoError || !doc.isObject()) {
    read.Status = TJsonFileRead::JSON_FILE_NOT_JSON;
    return read;
  }
  read.Status = TJsonFileRead::JSON_FILE_READ;
  read.Root = doc.object();
  return read;
}

bool WriteJsonFile(const QString& fileName, const QJsonObject& root, QString& error) {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QSaveFile file(fileName);
  // commit() puts the temporary file in place of the target only when the open and the write
  // succeeded.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}
