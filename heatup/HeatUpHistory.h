// The last completed heat-ups, kept as a small JSON file in the user's data folder, and the
// room constants learned from them.
#pragma once

#include <QString>
#include <QVector>

#include "HeatModel.h"

// The file (UTF-8 JSON) reads:
//
//   { "version": 2,
//     "heatups": [ { "started": "2026-12-12T17:02:11Z", "startTemp": 21.5, "endTemp": 79.0,
//                    "setTemp": 80.0, "minutes": 38.5, "tauMinutes": 30.1, "asymptote": 130.4,
//                    "heaterMinutes": 8.7, "rise": [[0, 21.5], [0.75, 21.6], ...] },
//                  ... ] }
//
// oldest first. The three constants and the rise are left out of a heat-up whose fitted constants
// were implausible. Version 1 files (written before the heater's constant was fitted) are read as
// they are: their records count as heat-ups, but their constants, fitted to fragments of a
// first-order curve, are not learned from. Failures are values: Load and Add answer a status and
// never throw.
class THeatUpHistory {
 public:
  static constexpr int MAX_RECORDS = 20;
  // Twenty records are about 3 KiB; a larger file is not read.
  static constexpr qint64 MAX_FILE_SIZE = 64 * 1024;
  // How many of the latest records the learned room constants come from.
  static constexpr int LEARN_FROM = 5;

  enum TStatus {
    HISTORY_OK,            // read or written
    HISTORY_NO_FILE,       // nothing to read yet (no history)
    HISTORY_DAMAGED,       // not a history file, or some records unreadable: those are dropped
    HISTORY_TOO_BIG,       // larger than MAX_FILE_SIZE: ignored
    HISTORY_WRITE_FAILED,  // the file could not be written; the old one is left as it was
  };

  // `fileName`: the history file; the program passes HeatUpHistoryFile().
  explicit THeatUpHistory(const QString& fileName);

  const QString& FileName() const { return FFileName; }

  // Reads the file. A damaged or oversized file is ignored (logged as an info line, never a Qt
  // warning) and replaced at the next Add; the records read stay in Records.
  TStatus Load();
  // Appends a record (dropping the oldest beyond MAX_RECORDS) and rewrites the file atomically,
  // creating its folder when needed. The record is kept in memory even when the write fails.
  TStatus Add(const THeatUpRecord& record);

  const QVector<THeatUpRecord>& Records() const { return FRecords; }

  // The room from the latest LEARN_FROM records with valid, plausible constants (the medians of
  // each constant and of their start temperatures; Room.Records tells how many) and those
  // records; invalid when there is none.
  THeatLearned Learned() const;

 private:
  QString FFileName;
  QVector<THeatUpRecord> FRecords;
};

// Where the program keeps its history: "heatups.json" in QStandardPaths::AppDataLocation.
QString HeatUpHistoryFile();
