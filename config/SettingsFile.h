// The settings store: named, typed configuration records kept in one XML file.
#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>

#include "ConfigRecord.h"

// Keeps a list of settings, each registered with a default value, and stores them in an XML
// file. The store knows nothing of what the settings mean.
//
// Records are numbered from 1 in the order of AddRecord; number 0 is a placeholder with an empty
// name, so a lookup by an unknown name (RNum answers 0) reads as empty text, 0 or false and a
// write to it goes nowhere that matters. The file operations never touch the placeholder.
//
// The file is UTF-8 XML with an XML declaration, LF line ends, and this layout:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <ConfigName>
//     <Records>RecordsCount</Records>
//     <Name of record 1>value</Name of record 1>
//     ...
//   </ConfigName>
//
// Failures are never thrown: Status holds the result of the last file operation.
class TSettingsFile {
 public:
  // Result of the last file operation, kept in Status.
  static constexpr int STATUS_FAILED = -1;  // the last load or save failed
  static constexpr int STATUS_READ = 0;     // nothing done yet, or OpenFile read the records
  static constexpr int STATUS_DONE = 1;     // SaveFile wrote the file, or OpenFile read no record

  // A settings file is a few hundred bytes with two levels of elements: a larger or deeper file
  // is refused before it is parsed (the parser's time grows with the square of the depth).
  static constexpr qint64 MAX_FILE_SIZE = 64 * 1024;
  static constexpr int MAX_DEPTH = 8;

  TSettingsFile();
  ~TSettingsFile() = default;  // does not save
  TSettingsFile(const TSettingsFile&) = delete;
  TSettingsFile& operator=(const TSettingsFile&) = delete;

  // Full path of the settings file.
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& value) { FFileName = value; }
  // A file that OpenFile reads in place of FileName while FileName does not exist, and that is
  // never written: the settings beside a program in a read-only folder. Empty: none.
  const QString& PresetFileName() const { return FPresetFileName; }
  void SetPresetFileName(const QString& value) { FPresetFileName = value; }
  // Where the file that the last OpenFile could not read is kept: before the next save replaces
  // it, it is moved there (FileName + ".bad", or ".bad.1", ".bad.2", ... when that is taken).
  // Empty when the file was read, or when it was the preset, which no save touches.
  const QString& BadFileName() const { return FBadFileName; }
  // Name of the file's root element (any root name is accepted on reading).
  const QString& ConfigName() const { return FConfigName; }
  void SetConfigName(const QString& value) { FConfigName = value; }
  int RecordsCount() const { return FRecordsCount; }
  int Status() const { return FStatus; }
  void SetStatus(int value) { FStatus = value; }

  // Registers a record with its default value; its number is the new RecordsCount. The type of
  // the value gives the record's type. Names are not checked: a name must be a valid XML element
  // name, unique, and other than "Records".
  void AddRecord(const QString& name, bool val);
  void AddRecord(const QString& name, int val);
  void AddRecord(const QString& name, const QString& val);
  // Without this a string literal would pick the bool overload.
  void AddRecord(const QString& name, const char* val) { AddRecord(name, QString::fromUtf8(val)); }

  // Number of the first record named exactly `name`, or 0 when there is none.
  int RNum(const QString& name) const;

  // Copy ValBool, ValInt or ValStr of record `num` into `val`, whatever the record's type. A
  // number outside 0..RecordsCount reads false, 0 or empty text.
  void ReadVal(int num, bool& val) const;
  void ReadVal(int num, int& val) const;
  void ReadVal(int num, QString& val) const;
  // Store `val` into ValBool, ValInt or ValStr of record `num`, whatever the record's type. A
  // number outside 0..RecordsCount is ignored.
  void WriteVal(int num, bool val);
  void WriteVal(int num, int val);
  void WriteVal(int num, const QString& val);
  void WriteVal(int num, const char* val) { WriteVal(num, QString::fromUtf8(val)); }

  // The whole record `num` (the placeholder for a number outside 1..RecordsCount).
  const TConfigRecord& Record(int num) const;

  // Loads the file and reads every registered record from it. A non-empty `name` first becomes
  // FileName. A missing file is read from the preset when there is one, else first written with
  // the records' present values. The number in the file's Records element only decides whether
  // records are read at all (not when it is absent, not an integer, or 0 or less: Status 1); then
  // every registered record is looked up by name (Status 0). A file that cannot be loaded (not
  // XML, larger than MAX_FILE_SIZE or deeper than MAX_DEPTH) leaves every record as it was
  // (Status -1), and is kept under BadFileName at the next save.
  void OpenFile(const QString& name = QString());
  // Rewrites the whole file from the records, in record order. A non-empty `name` first becomes
  // FileName. The file is replaced atomically: on failure (Status -1) the previous file is left
  // as it was, byte for byte. A file that the last OpenFile could not read is first moved to
  // BadFileName; if that fails, nothing is written. A successful save removes the temporary
  // files that earlier saves of this file left behind when they were killed.
  void SaveFile(const QString& name = QString());

 private:
  bool IsRecord(int num) const { return num >= 0 && num <= FRecordsCount; }
  TConfigRecord& NewRecord(const QString& name, TRecordType type);
  bool LoadDocument(const QString& fileName);
  bool KeepUnreadableFile();
  void RemoveLeftoverTemporaryFiles() const;
  void ReadRecord(const QDomElement& root, TConfigRecord& record);
  QByteArray BuildDocument();

  QString FFileName;
  QString FPresetFileName;
  QString FUnreadFileName;  // the file the last OpenFile could not read, until it is moved
  QString FBadFileName;
  QList<TConfigRecord> FRecords;  // entries 0..FRecordsCount; entry 0 is the placeholder
  QString FConfigName;
  int FStatus = STATUS_READ;
  int FRecordsCount = 0;
  QDomDocument XMLConfig;  // the file's content as last loaded or saved
};
