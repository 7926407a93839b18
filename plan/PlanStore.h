// Keeps the plan beside the heat-up history, so that it survives a restart of the app, with the
// user's confirmation of the remote start's safety notice (asked once, remembered with or without
// a plan).
#pragma once

#include <QString>
#include <optional>

#include "StoredPlan.h"

// The file (UTF-8 JSON) reads:
//
//   { "kind": "TepoSauna plan", "version": 1, "safetyConfirmed": true,
//     "plan": { "readyAt": "2026-12-12T18:00:00Z", "setTemp": 80.0,
//               "start": "2026-12-12T16:51:00Z", "state": "pending" } }
//
// with no "plan" while there is none. It is replaced atomically on every Save. A damaged file,
// or one that is not this kind's, is ignored: no plan, the notice not confirmed, and the next
// Save writes it anew. Failures are values: Load and Save answer a status and never throw.
class TPlanStore {
 public:
  static constexpr qint64 MAX_FILE_SIZE = 16 * 1024;

  enum TStatus {
    STORE_OK,            // read or written
    STORE_NO_FILE,       // nothing kept yet
    STORE_DAMAGED,       // not a plan file of this kind, or unreadable: ignored
    STORE_TOO_BIG,       // larger than MAX_FILE_SIZE: ignored
    STORE_WRITE_FAILED,  // the file could not be written; the old one is left as it was
  };

  // `fileName`: the plan file; the program passes PlanFileBeside(the history file).
  explicit TPlanStore(const QString& fileName);

  const QString& FileName() const { return FFileName; }

  // Reads the file at `now`. A pending plan whose start is not after `now` was missed while the
  // app was not running: it comes back as STORED_MISSED (written so at the next Save), never as
  // pending. A started plan whose ready time has passed is over and is dropped.
  TStatus Load(const QDateTime& now);
  // Writes what is held now.
  TStatus Save();

  const std::optional<TStoredPlan>& Plan() const { return FPlan; }
  void SetPlan(const TStoredPlan& plan) { FPlan = plan; }
  void ClearPlan() { FPlan.reset(); }

  bool SafetyConfirmed() const { return FSafetyConfirmed; }
  void SetSafetyConfirmed(bool confirmed) { FSafetyConfirmed = confirmed; }

  // "plan.json" in the folder of `historyFile`.
  static QString FileBeside(const QString& historyFile);

 private:
  QString FFileName;
  std::optional<TStoredPlan> FPlan;
  bool FSafetyConfirmed = false;
};
