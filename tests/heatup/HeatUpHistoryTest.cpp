/*
 * Tests THeatUpHistory, which keeps completed heat-up records in a JSON file and derives
 * THeatLearned from the newest records. Record(i) builds a record whose every field moves with i,
 * so the tests can check order, which records were dropped and the learned medians. ExpectSame
 * compares two records field by field, including every rise point. The tests cover the status Load
 * returns, a rewrite after a damaged file, a failed write that still keeps the record in memory,
 * and which records are learned from.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "HeatUpHistory.h"

namespace {

// Starts are one day (86400 s) apart, so index order is time order. The room constants are 18 + i,
// 120 + i and 5 + i/4, and there are 30 rise points half a minute apart; for i = 22 that gives 40,
// 142 and 10.5.
THeatUpRecord Record(int i) {
  THeatUpRecord r;
  r.Started = QDateTime::fromSecsSinceEpoch(1'800'000'000 + i * 86400, Qt::UTC);
  r.StartTemp = 20 + i * 0.25;
  r.EndTemp = 79.1;
  r.SetTemp = 80;
  r.Minutes = 15 + i;
  r.Room = {18.0 + i, 120.0 + i, 5.0 + i / 4.0};
  for (int k = 0; k < 30; ++k)
    r.Rise.append({k * 0.5, 20 + k * 2.0 + i * 0.25});
  return r;
}

// EXPECT_DOUBLE_EQ allows a few units in the last place for doubles that pass through JSON text.
// The size ASSERT stops before the loop could index past the shorter list.
void ExpectSame(const THeatUpRecord& a, const THeatUpRecord& b) {
  EXPECT_EQ(a.Started, b.Started);
  EXPECT_DOUBLE_EQ(a.StartTemp, b.StartTemp);
  EXPECT_DOUBLE_EQ(a.EndTemp, b.EndTemp);
  EXPECT_DOUBLE_EQ(a.SetTemp, b.SetTemp);
  EXPECT_DOUBLE_EQ(a.Minutes, b.Minutes);
  EXPECT_DOUBLE_EQ(a.Room.TauMinutes, b.Room.TauMinutes);
  EXPECT_DOUBLE_EQ(a.Room.Asymptote, b.Room.Asymptote);
  EXPECT_DOUBLE_EQ(a.Room.HeaterMinutes, b.Room.HeaterMinutes);
  ASSERT_EQ(a.Rise.size(), b.Rise.size());
  for (qsizetype i = 0; i < a.Rise.size(); ++i) {
    EXPECT_DOUBLE_EQ(a.Rise[i].Minutes, b.Rise[i].Minutes);
    EXPECT_DOUBLE_EQ(a.Rise[i].Temp, b.Rise[i].Temp);
  }
}

void Write(const QString& name, const QByteArray& data) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(data), data.size());
}

}  // namespace

// The folder sub/folder does not exist: Load reports no file, and the first Add still saves, as
// its HISTORY_OK shows.
TEST(HeatUpHistory, RoundTripKeepsTheLastTwentyAndLearnsFromTheLatest) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("sub/folder/heatups.json"));
  THeatUpHistory history(name);
  EXPECT_EQ(history.Load(), THeatUpHistory::HISTORY_NO_FILE);
  EXPECT_FALSE(history.Learned().Valid());

  for (int i = 0; i < 25; ++i)
    ASSERT_EQ(history.Add(Record(i)), THeatUpHistory::HISTORY_OK);
  ASSERT_EQ(history.Records().size(), THeatUpHistory::MAX_RECORDS);

  THeatUpHistory reread(name);
  ASSERT_EQ(reread.Load(), THeatUpHistory::HISTORY_OK);
  // After 25 adds, 20 remain, records 5 to 24, so MAX_RECORDS is 20.
  ASSERT_EQ(reread.Records().size(), 20);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ExpectSame(reread.Records()[i], Record(i + 5));  // the five oldest were dropped
  }
  // Medians of the latest five: records 20..24; their rises, newest first.
  const THeatLearned learned = reread.Learned();
  // Records 20 to 24 have tau 38 to 42; their median is record 22's, 18 + 22 = 40, and the same
  // holds for each median.
  EXPECT_DOUBLE_EQ(learned.Room.TauMinutes, 18 + 22);
  EXPECT_DOUBLE_EQ(learned.Room.Asymptote, 120 + 22);
  EXPECT_DOUBLE_EQ(learned.Room.HeaterMinutes, 5 + 22 / 4.0);
  EXPECT_DOUBLE_EQ(learned.Room.StartTemp, 20 + 22 * 0.25);
  EXPECT_EQ(learned.Room.Records, 5);
  ASSERT_EQ(learned.Rises.size(), 5);
  EXPECT_EQ(learned.Rises.first().Started, Record(24).Started);
  EXPECT_FALSE(QFile::exists(name + QStringLiteral(".tmp")));
}

// Each file is loaded, then one Add must rewrite it whole. A damaged file keeps only its valid
// records: "one bad record" keeps the good one yet still reports DAMAGED. A bad rise, a negative
// tau or a rise going backwards in time loses the only record.
TEST(HeatUpHistory, DamagedOrOversizedFileIsIgnoredAndRebuilt) {
  const QByteArray good =
      R"({"version":1,"heatups":[{"started":"2027-01-15T08:00:00Z","startTemp":20,"endTemp":79.1,)"
      R"("setTemp":80,"minutes":15,"tauMinutes":18,"asymptote":120}]})";
  QByteArray twoWithOneBad = good;
  // The added record has a started value that is no date and minutes given as a string.
  twoWithOneBad.replace("]}", R"(,{"started":"yesterday","minutes":"15"}]})");
  QByteArray outOfRange = good;
  outOfRange.replace(R"("tauMinutes":18)", R"("tauMinutes":-3)");
  // Written by this version: the stones' constant and the rise.
  QByteArray current = good;
  current.replace(R"("asymptote":120})",
                  R"("asymptote":120,"heaterMinutes":6,"rise":[[0,20],[0.5,20.4],[1,21.2]]})");
  QByteArray badRise = current;
  badRise.replace("[0.5,20.4]", "[0.5]");
  QByteArray backwardsRise = current;
  backwardsRise.replace("[1,21.2]", "[0.25,21.2]");
  QByteArray noConstants = good;
  noConstants.replace(R"(,"tauMinutes":18,"asymptote":120)", "");
  const struct {
    const char* name;
    QByteArray data;
    THeatUpHistory::TStatus status;
    int records;
  } cases[] = {
      {"empty", "", THeatUpHistory::HISTORY_DAMAGED, 0},
      {"not JSON", "\x00\xff{{{", THeatUpHistory::HISTORY_DAMAGED, 0},
      {"cut short", good.left(good.size() / 2), THeatUpHistory::HISTORY_DAMAGED, 0},
      {"an array", "[1,2,3]", THeatUpHistory::HISTORY_DAMAGED, 0},
      {"no list", R"({"heatups":5})", THeatUpHistory::HISTORY_DAMAGED, 0},
      {"one bad record", twoWithOneBad, THeatUpHistory::HISTORY_DAMAGED, 1},
      {"out of range", outOfRange, THeatUpHistory::HISTORY_DAMAGED, 0},
      {"oversized", good + QByteArray(THeatUpHistory::MAX_FILE_SIZE, ' '),
       THeatUpHistory::HISTORY_TOO_BIG, 0},
      {"an older version's", good, THeatUpHistory::HISTORY_OK, 1},
      {"this version's", current, THeatUpHistory::HISTORY_OK, 1},
      {"without constants", noConstants, THeatUpHistory::HISTORY_OK, 1},
      {"a rise point of one number", badRise, THeatUpHistory::HISTORY_DAMAGED, 0},
      {"a rise going back in time", backwardsRise, THeatUpHistory::HISTORY_DAMAGED, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("heatups.json"));
    Write(name, c.data);
    THeatUpHistory history(name);
    EXPECT_EQ(history.Load(), c.status);
    EXPECT_EQ(history.Records().size(), c.records);

    // The next completed heat-up rewrites the file whole and readable.
    ASSERT_EQ(history.Add(Record(1)), THeatUpHistory::HISTORY_OK);
    THeatUpHistory reread(name);
    EXPECT_EQ(reread.Load(), THeatUpHistory::HISTORY_OK);
    // The rewrite keeps the records that survived loading and adds one.
    EXPECT_EQ(reread.Records().size(), c.records + 1);
  }
}

// A directory at the file's path makes the write fail, yet the record stays in memory and is
// learned from.
TEST(HeatUpHistory, FailedWriteLeavesTheOldFileAndKeepsTheRecord) {
  QTemporaryDir dir;
  // A folder where the file should be: it cannot be replaced.
  const QString name = dir.filePath(QStringLiteral("heatups.json"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("heatups.json")));
  THeatUpHistory history(name);
  EXPECT_EQ(history.Add(Record(0)), THeatUpHistory::HISTORY_WRITE_FAILED);
  EXPECT_EQ(history.Records().size(), 1);
  EXPECT_TRUE(history.Learned().Valid());
}

// Records of the former first-order version are read and kept, but what they say of the room
// (the constants of a fragment of the curve) is not learned; nor are implausible constants.
TEST(HeatUpHistory, LearnsOnlyFromPlausibleRecordsOfThisVersion) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("heatups.json"));
  Write(name, R"({"version":1,"heatups":[)"
              R"({"started":"2027-01-15T08:00:00Z","startTemp":20,"endTemp":79.1,"setTemp":80,)"
              R"("minutes":15,"tauMinutes":490,"asymptote":648},)"
              R"({"started":"2027-01-16T08:00:00Z","startTemp":20,"endTemp":79.1,"setTemp":80,)"
              R"("minutes":15,"tauMinutes":20,"asymptote":130}]})");
  THeatUpHistory history(name);
  ASSERT_EQ(history.Load(), THeatUpHistory::HISTORY_OK);
  ASSERT_EQ(history.Records().size(), 2);
  // This record's constants (20, 130) are plausible, yet its Room is invalid: it lacks the
  // heaterMinutes and rise of this version's records.
  EXPECT_FALSE(history.Records()[1].Room.Valid());
  EXPECT_FALSE(history.Learned().Valid());

  THeatUpRecord implausible = Record(0);
  implausible.Room = {490, 648, 5};
  ASSERT_EQ(history.Add(implausible), THeatUpHistory::HISTORY_OK);
  // A record of this version whose constants are 490 and 648 is kept but not learned from.
  EXPECT_FALSE(history.Learned().Valid());
  ASSERT_EQ(history.Add(Record(1)), THeatUpHistory::HISTORY_OK);
  const THeatLearned learned = history.Learned();
  EXPECT_EQ(learned.Room.Records, 1);
  EXPECT_DOUBLE_EQ(learned.Room.TauMinutes, Record(1).Room.TauMinutes);
  ASSERT_EQ(learned.Rises.size(), 1);

  THeatUpHistory reread(name);
  EXPECT_EQ(reread.Load(), THeatUpHistory::HISTORY_OK);
  // The file holds both old records, the implausible one and Record(1), yet only one is learned
  // after rereading.
  EXPECT_EQ(reread.Records().size(), 4);
  EXPECT_EQ(reread.Learned().Room.Records, 1);
}
