// The plan kept beside the heat-up history: saved and resumed, missed while the app was not
// running, a damaged or foreign file ignored.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "PlanStore.h"

namespace {

const QDateTime NOON(QDate(2026, 12, 12), QTime(12, 0), Qt::UTC);

TStoredPlan Pending() {
  return {NOON.addSecs(6 * 3600), 85.5, NOON.addSecs(5 * 3600), STORED_PENDING};
}

void Write(const QString& name, const QByteArray& data) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(data), data.size());
}

}  // namespace

TEST(PlanStore, PlanAndConfirmationSurviveARestart) {
  QTemporaryDir dir;
  const QString history = dir.filePath(QStringLiteral("data/heatups.json"));
  const QString name = TPlanStore::FileBeside(history);
  EXPECT_EQ(name, dir.filePath(QStringLiteral("data/plan.json")));

  TPlanStore store(name);
  EXPECT_EQ(store.Load(NOON), TPlanStore::STORE_NO_FILE);
  EXPECT_FALSE(store.Plan());
  EXPECT_FALSE(store.SafetyConfirmed());
  store.SetSafetyConfirmed(true);
  store.SetPlan(Pending());
  ASSERT_EQ(store.Save(), TPlanStore::STORE_OK);  // the folder is made

  TPlanStore reread(name);
  ASSERT_EQ(reread.Load(NOON), TPlanStore::STORE_OK);
  ASSERT_TRUE(reread.Plan());
  EXPECT_EQ(*reread.Plan(), Pending());
  EXPECT_TRUE(reread.SafetyConfirmed());

  // Started, and resumed as started until its ready time.
  TStoredPlan started = Pending();
  started.State = STORED_STARTED;
  reread.SetPlan(started);
  ASSERT_EQ(reread.Save(), TPlanStore::STORE_OK);
  ASSERT_EQ(store.Load(started.ReadyAt.addSecs(-60)), TPlanStore::STORE_OK);
  ASSERT_TRUE(store.Plan());
  EXPECT_EQ(store.Plan()->State, STORED_STARTED);
  // After it the plan is over.
  ASSERT_EQ(store.Load(started.ReadyAt), TPlanStore::STORE_OK);
  EXPECT_FALSE(store.Plan());

  // Removing the plan keeps the confirmation.
  store.ClearPlan();
  ASSERT_EQ(store.Save(), TPlanStore::STORE_OK);
  ASSERT_EQ(reread.Load(NOON), TPlanStore::STORE_OK);
  EXPECT_FALSE(reread.Plan());
  EXPECT_TRUE(reread.SafetyConfirmed());
  EXPECT_FALSE(QFile::exists(name + QStringLiteral(".tmp")));
}

// A start that passed while the app was not running is never sent: the plan comes back missed,
// and stays so.
TEST(PlanStore, StartPassedWhileNotRunningComesBackMissed) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("plan.json"));
  TPlanStore store(name);
  store.SetSafetyConfirmed(true);
  store.SetPlan(Pending());
  ASSERT_EQ(store.Save(), TPlanStore::STORE_OK);

  for (const QDateTime& now :
       {Pending().Start, Pending().Start.addSecs(60), Pending().ReadyAt.addDays(1)}) {
    SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
    TPlanStore later(name);
    ASSERT_EQ(later.Load(now), TPlanStore::STORE_OK);
    ASSERT_TRUE(later.Plan());
    EXPECT_EQ(later.Plan()->State, STORED_MISSED);
  }
  TPlanStore later(name);
  ASSERT_EQ(later.Load(Pending().Start.addSecs(60)), TPlanStore::STORE_OK);
  ASSERT_EQ(later.Save(), TPlanStore::STORE_OK);
  ASSERT_EQ(store.Load(NOON), TPlanStore::STORE_OK);  // back before the start: missed all the same
  EXPECT_EQ(store.Plan()->State, STORED_MISSED);
}

TEST(PlanStore, DamagedOrForeignFileIsIgnored) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("plan.json"));
  const QByteArray good =
      R"({"kind": "TepoSauna plan", "version": 1, "safetyConfirmed": true, "plan":
         {"readyAt": "2026-12-12T18:00:00Z", "setTemp": 80, "start": "2026-12-12T17:00:00Z",
          "state": "pending"}})";
  const struct {
    const char* what;
    QByteArray data;
    TPlanStore::TStatus status;
  } cases[] = {
      {"good", good, TPlanStore::STORE_OK},
      {"cut short", good.left(good.size() / 2), TPlanStore::STORE_DAMAGED},
      {"not JSON", "\x01\x02 plan", TPlanStore::STORE_DAMAGED},
      {"the heat-up history", R"({"version": 2, "heatups": []})", TPlanStore::STORE_DAMAGED},
      {"another version", QByteArray(good).replace("\"version\": 1", "\"version\": 7"),
       TPlanStore::STORE_DAMAGED},
      {"an unknown state", QByteArray(good).replace("pending", "armed"), TPlanStore::STORE_DAMAGED},
      {"a bad time", QByteArray(good).replace("2026-12-12T18", "tomorrow"),
       TPlanStore::STORE_DAMAGED},
      {"a set temperature as text", QByteArray(good).replace("80", "\"80\""),
       TPlanStore::STORE_DAMAGED},
      {"too big", good + QByteArray(TPlanStore::MAX_FILE_SIZE, ' '), TPlanStore::STORE_TOO_BIG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(name, c.data);
    TPlanStore store(name);
    ASSERT_EQ(store.Load(NOON), c.status);
    const bool ok = c.status == TPlanStore::STORE_OK;
    EXPECT_EQ(bool(store.Plan()), ok);
    EXPECT_EQ(store.SafetyConfirmed(), ok);
    // The next save writes a good file over it.
    store.SetPlan(Pending());
    ASSERT_EQ(store.Save(), TPlanStore::STORE_OK);
    TPlanStore reread(name);
    ASSERT_EQ(reread.Load(NOON), TPlanStore::STORE_OK);
    EXPECT_EQ(*reread.Plan(), Pending());
  }
}

TEST(PlanStore, FailedWriteLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("plan.json"));
  TPlanStore store(name);
  store.SetPlan(Pending());
  ASSERT_EQ(store.Save(), TPlanStore::STORE_OK);
  // A folder in the way of the file's folder: nothing can be written there.
  Write(dir.filePath(QStringLiteral("blocked")), "x");
  TPlanStore blocked(dir.filePath(QStringLiteral("blocked/plan.json")));
  blocked.SetPlan(Pending());
  EXPECT_EQ(blocked.Save(), TPlanStore::STORE_WRITE_FAILED);
  ASSERT_EQ(store.Load(NOON), TPlanStore::STORE_OK);
  EXPECT_EQ(*store.Plan(), Pending());
}
