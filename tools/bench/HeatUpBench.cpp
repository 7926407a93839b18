// The heat-up estimate's error on realistic saunas, run at simulated time in this process: for a
// table of rooms (the simulator's sauna: stones and room as two thermal masses, a lagging
// sensor, reading noise, tenths or whole degrees, a door opened once, the set point raised
// mid-way, a cold start) it heats the simulated sauna, feeds the readings the program would poll
// to the heat-up session (one every 1.5 s, as a quick controller answers, and again one every
// 6 s, as a slow gateway or the demo's fast sauna clock gives them; `--poll-ms N`: only that
// spacing), and compares the minutes left it shows at fixed
// checkpoints with the minutes the sauna really took to come within 1 degree of the set
// temperature (its sensor without the noise). Each room runs with nothing learned, with one
// earlier heat-up learned and with five, learned through a history file; next to each figure the
// average-rate baseline on the same readings: time left = (set - 1 - now) / the average rate of
// the last 5 recorded heat-ups, or with none recorded the current heat-up's average rate so far.
//
// Checks the targets: with one heat-up learned, from minute 5 on and at 50 % and 80 % of the
// rise, an estimate within the larger of 10 % of the time left and 1.5 minutes; with nothing
// learned, from minute 10 on, within the larger of 20 % and 2 minutes; ahead of the baseline at
// every checkpoint; one ready notice per heat-up, never before the sensor is within 1 degree, and
// ready held while the heater stays on; the time one reading takes (0.2 ms on average, 5 ms at
// most). Exit status 0 when every target is met.
//
// Then the plan's accuracy (PlanAccuracy.h), as figures beside the table (they do not decide the
// exit status): heat-ups planned 2 hours ahead in the rooms without a door or a set-point change.
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#ifdef __unix__
#include <time.h>
#endif

#include "HeatUpCase.h"
#include "HeatUpHistory.h"
#include "HeatUpSession.h"
#include "PlanAccuracy.h"
#include "SimController.h"

namespace {

constexpr double HOLD_MINUTES = 30;  // heater left on after ready
constexpr double LEARNED_SHARE = 0.10, LEARNED_FLOOR = 1.5;
constexpr double ALONE_SHARE = 0.20, ALONE_FLOOR = 2.0;
constexpr double AVERAGE_MS_TARGET = 0.2, MAX_MS_TARGET = 5;
constexpr int EARLIER = 5;

const double CHECK_MINUTES[] = {5, 10, 15, 20, 30, 45, 60};
const double CHECK_SHARES[] = {0.5, 0.8};
constexpr int CHECKS = 9;
const char* const CHECK_NAMES[CHECKS] = {"5m",  "10m", "15m", "20m", "30m",
                                         "45m", "60m", "50%", "80%"};

// The sensor's temperature without noise, second by second, of the room heated with the case's
// set points: when it first comes within the band of each set point.
struct TTruth {
  std::vector<double> sensor;  // per simulated second

  // Minutes from `minutes` until the sensor reaches `temp`; -1: not within the run.
  double Left(double minutes, double temp) const {
    for (std::size_t s = std::size_t(std::max(minutes * 60, 0.0)); s < sensor.size(); ++s)
      if (sensor[s] >= temp) return s / 60.0 - minutes;
    return -1;
  }
};

// The processor time this thread has used, in milliseconds: what one reading costs, without
// the time the thread waited for a core on a busy machine. The wall clock where there is none.
double ThreadMs() {
#ifdef __unix__
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
#else
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

int SetAt(const TCase& c, double minutes) {
  return c.raiseAt >= 0 && minutes >= c.raiseAt ? c.raisedTo : c.setTemp;
}

TSimController Sauna(const TSimRoom& room, int setTemp) {
  TSimController sim(1, {}, room);
  sim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(setTemp));
  sim.WriteRegister(SimMap::REG_COMMAND, SimMap::CMD_HEATER);
  return sim;
}

TTruth Truth(const TCase& c) {
  TSimRoom room = c.room;
  room.noise = 0;
  TSimController sim = Sauna(room, c.setTemp);
  TTruth truth;
  for (long s = 0; s < long(MAX_MINUTES * 60); ++s) {
    sim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(SetAt(c, s / 60.0)));
    truth.sensor.push_back(sim.SensorTemp());
    sim.AdvanceSimulatedSeconds(1);
  }
  return truth;
}

struct TCheck {
  bool due = false;      // the checkpoint falls before ready
  double truth = 0;      // minutes left
  double estimate = -1;  // minutes left the session showed; -1: no estimate
  double baseline = -1;
};

struct TRun {
  TCheck checks[CHECKS];
  int notices = 0;
  bool early = false;   // a notice before the sensor was within the band
  double earlyBy = 0;   // degrees below the band then
  int readyLeft = 0;    // times ready was left while the heater stayed on at the set point
  double readyAt = -1;  // minutes: the session's ready
  double totalMs = 0, slowestMs = 0, slowestWallMs = 0;
  int readings = 0;
  bool recorded = false;
  THeatUpRecord record;
};

// The baseline's rate: the average of the recorded heat-ups' own average rates.
double RecordedRate(const QVector<THeatUpRecord>& records) {
  double sum = 0;
  int n = 0;
  for (qsizetype i = records.size() - 1; i >= 0 && n < 5; --i, ++n)
    sum += (records[i].EndTemp - records[i].StartTemp) / std::max(records[i].Minutes, 0.1);
  return n ? sum / n : 0;
}

TRun HeatUp(const TCase& c, const TPolling& polling, unsigned seed, const THeatLearned& learned,
            const QVector<THeatUpRecord>& records, const TTruth& truth) {
  TSimRoom room = c.room;
  room.seed = seed;
  TSimController sim = Sauna(room, c.setTemp);
  THeatUpSession session;
  session.SetLearned(learned);
  const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
  const double recordedRate = RecordedRate(records);
  TRun run;
  double firstTemp = 0, readyTruth = -1, end = MAX_MINUTES;
  const double finalBand = SetAt(c, MAX_MINUTES) / 10.0 - THeatUpSession::READY_BAND;
  readyTruth = truth.Left(0, finalBand);
  if (readyTruth >= 0) end = std::min(end, readyTruth + HOLD_MINUTES);
  double checkAt[CHECKS];
  for (int i = 0; i < 7; ++i)
    checkAt[i] = CHECK_MINUTES[i];
  const double startTemp = truth.sensor.front();
  for (int i = 0; i < 2; ++i) {
    const double temp = startTemp + CHECK_SHARES[i] * (finalBand - startTemp);
    checkAt[7 + i] = truth.Left(0, temp);
  }
  bool done[CHECKS] = {};
  std::mt19937 gen(seed);
  qint64 step = 0;
  for (qint64 ms = 0; ms <= qint64(end * 60000); ms += step) {
    if (ms > 0) {
      sim.Advance(std::chrono::milliseconds(step));
      sim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(SetAt(c, ms / 60000.0)));
    }
    step = polling.Next(gen);
    const double minutes = ms / 60000.0;
    const double temp = sim.Reg(SimMap::REG_TEMP) / 10.0,
                 set = sim.Reg(SimMap::REG_SET_TEMP) / 10.0;
    if (ms == 0) firstTemp = temp;
    const auto before = std::chrono::steady_clock::now();
    const double cpuBefore = ThreadMs();
    session.Reading(start.addMSecs(ms), temp, set, sim.Coil(SimMap::COIL_HEATER));
    const double took = ThreadMs() - cpuBefore;
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - before;
    run.slowestMs = std::max(run.slowestMs, took);
    run.slowestWallMs = std::max(run.slowestWallMs, wall.count());
    run.totalMs += took;
    ++run.readings;
    const THeatEstimate e = session.Estimate();
    if (session.TakeReadyNotice()) {
      ++run.notices;
      if (sim.SensorTemp() < set - THeatUpSession::READY_BAND - 1e-9) {
        run.early = true;
        run.earlyBy = set - THeatUpSession::READY_BAND - sim.SensorTemp();
      }
    }
    if (e.State == THeatEstimate::READY && run.readyAt < 0) run.readyAt = minutes;
    if (run.readyAt >= 0 && e.State != THeatEstimate::READY && set * 10 == SetAt(c, MAX_MINUTES))
      ++run.readyLeft;
    THeatUpRecord record;
    if (session.TakeCompleted(record)) {
      run.recorded = true;
      run.record = record;
    }
    for (int i = 0; i < CHECKS; ++i) {
      if (done[i] || checkAt[i] < 0 || minutes < checkAt[i]) continue;
      done[i] = true;
      TCheck& k = run.checks[i];
      // Due before the sensor first reaches the band of the set point (it may swing below it
      // later, held by the thermostat).
      const double band = set - THeatUpSession::READY_BAND;
      k.truth = truth.Left(minutes, band);
      k.due = k.truth > 0 && minutes < truth.Left(0, band);
      if (!k.due) continue;
      if (e.State == THeatEstimate::HEATING) k.estimate = e.MinutesLeft;
      const double rate = recordedRate > 0 ? recordedRate : (temp - firstTemp) / minutes;
      k.baseline = rate > 0 ? std::max(set - THeatUpSession::READY_BAND - temp, 0.0) / rate : -1;
    }
  }
  return run;
}

std::string Cell(const TCheck& k) {
  if (!k.due) return "";
  char b[32];
  auto pct = [&](double v) {
    return v < 0 ? std::string("  -")
                 : std::to_string(int(std::lround(100 * (v - k.truth) / k.truth)));
  };
  std::snprintf(b, sizeof b, "%s|%s", pct(k.estimate).c_str(), pct(k.baseline).c_str());
  return b;
}

struct TTally {
  int checks = 0, within = 0, ahead = 0;
  double worst = 0;  // share of the time left, of the checks that count
  double sumAbs = 0, sumBaseAbs = 0;
  std::vector<std::string> misses;
};

void Tally(TTally& t, const TRun& run, const char* name, const char* mode, double firstMinute,
           double share, double floor) {
  for (int i = 0; i < CHECKS; ++i) {
    const TCheck& k = run.checks[i];
    if (!k.due) continue;
    if (i < 7 && CHECK_MINUTES[i] < firstMinute) continue;
    ++t.checks;
    const double err = k.estimate < 0 ? INFINITY : std::fabs(k.estimate - k.truth);
    const double base = k.baseline < 0 ? INFINITY : std::fabs(k.baseline - k.truth);
    t.sumAbs += std::min(err, k.truth) / k.truth;
    t.sumBaseAbs += std::min(base, k.truth) / k.truth;
    t.worst = std::max(t.worst, err / k.truth);
    const bool ok = err <= std::max(share * k.truth, floor);
    if (ok) ++t.within;
    // Ahead: closer than the baseline, or both within a quarter of a minute.
    if (err <= base || err <= 0.25) {
      ++t.ahead;
    } else {
      t.misses.push_back(std::string(name) + " " + mode + " at " + CHECK_NAMES[i] + " (behind)");
    }
    if (!ok)
      t.misses.push_back(std::string(name) + " " + mode + " at " + CHECK_NAMES[i] +
                         (k.estimate < 0 ? " (no estimate)" : " (outside the bound)"));
  }
}

// The rooms of the table.
std::vector<TCase> Table() {
  const TCase cases[] = {
      {"35 min, clean, lag 0.5", Room(24, 6, 0.5, 0), 800},
      {"40 min, noise 0.1", Room(30, 8, 1, 0.1), 800},
      {"48 min, noise 0.3, lag 1.5", Room(35, 10, 1.5, 0.3), 800},
      {"62 min, noise 0.5, lag 2", Room(45, 12, 2, 0.5), 800},
      {"70 min, noise 0.2, lag 1.5", Room(50, 14, 1.5, 0.2, false, 1100), 800},
      {"weak heater, noise 0.3", Room(26, 10, 1, 0.3, false, 900), 800},
      {"whole degrees, 40 min", Room(30, 8, 1, 0), 800},
      {"whole degrees, noise 0.3", Room(40, 12, 1.5, 0.3, true), 800},
      {"door at 15 min, noise 0.3", Room(30, 8, 1, 0.3, false, 1085, 215, 15), 800},
      {"door at 30 min, whole", Room(35, 10, 1, 0.2, true, 1085, 215, 30), 800},
      {"set 70 raised to 90 at 20", Room(30, 8, 1, 0.3), 700, 20, 900},
      {"cold start 12 -> 90", Room(35, 10, 1, 0.3, false, 1100, 120), 900},
  };
  // The whole-degree rooms read whole degrees.
  std::vector<TCase> table(std::begin(cases), std::end(cases));
  for (TCase& c : table)
    if (std::string(c.name).rfind("whole degrees", 0) == 0) c.room.wholeDegrees = true;
  return table;
}

void PrintHeading(const TPolling& polling) {
  std::printf(
      "Heat-up estimate on the simulated sauna (a reading every %.1f s%s): error of the minutes\n"
      "left at each checkpoint, in %% of the true minutes left, estimate|baseline (- none)\n\n",
      polling.ms / 1000.0, polling.uneven ? ", unevenly, now and then a few missed" : "");
  std::printf("%-28s %-6s %5s", "room", "learnt", "ready");
  for (const char* n : CHECK_NAMES)
    std::printf(" %9s", n);
  std::printf("\n");
}

// What the runs of a table add up to beside the checkpoints.
struct TTotals {
  int notices = 0, runs = 0, early = 0, left = 0, recorded = 0, plausible = 0, readings = 0;
  double totalMs = 0, slowest = 0, slowestWall = 0;
};

// What the earlier heat-ups of a room teach: the first of them alone, and all of them.
struct TEarlier {
  THeatLearned one;
  QVector<THeatUpRecord> oneRecords;
  THeatLearned five;
  QVector<THeatUpRecord> fiveRecords;
};

// Five earlier heat-ups of the same room at 80 degrees, a little warmer or colder each day,
// learned through the history file `historyFile`.
TEarlier LearnEarlier(const TCase& c, const TPolling& polling, const QString& historyFile,
                      TTotals& totals) {
  THeatUpHistory history(historyFile);
  TEarlier learned;
  for (int k = 0; k < EARLIER; ++k) {
    TCase earlier = c;
    earlier.setTemp = 800;
    earlier.raiseAt = -1;
    earlier.room.startTemp += (k % 3 - 1) * 15;
    earlier.room.ambientTemp = earlier.room.startTemp;
    earlier.room.doorAtMinutes = -1;
    const TRun r = HeatUp(earlier, polling, 100 + k, {}, {}, Truth(earlier));
    ++totals.recorded;
    if (r.recorded) {
      totals.plausible += r.record.Room.Valid();
      history.Add(r.record);
    }
    if (k == 0) {
      THeatUpHistory reread(history.FileName());
      reread.Load();
      learned.one = reread.Learned();
      learned.oneRecords = reread.Records();
    }
  }
  THeatUpHistory reread(history.FileName());
  reread.Load();
  learned.five = reread.Learned();
  learned.fiveRecords = reread.Records();
  return learned;
}

// The room heated with nothing, one and five earlier heat-ups learned: one row of the table each,
// tallied in `tallies` (in that order) and `totals`.
void RunModes(const TCase& c, const TPolling& polling, unsigned seed, const TEarlier& earlier,
              const TTruth& truth, TTally (&tallies)[3], TTotals& totals) {
  const struct {
    const char* mode;
    THeatLearned learned;
    QVector<THeatUpRecord> records;
    TTally* tally;
    double firstMinute, share, floor;
  } modes[] = {
      {"none", {}, {}, &tallies[0], 10, ALONE_SHARE, ALONE_FLOOR},
      {"one", earlier.one, earlier.oneRecords, &tallies[1], 5, LEARNED_SHARE, LEARNED_FLOOR},
      {"five", earlier.five, earlier.fiveRecords, &tallies[2], 5, LEARNED_SHARE, LEARNED_FLOOR},
  };
  for (const auto& m : modes) {
    const TRun r = HeatUp(c, polling, seed, m.learned, m.records, truth);
    Tally(*m.tally, r, c.name, m.mode, m.firstMinute, m.share, m.floor);
    if (r.early)
      m.tally->misses.push_back(std::string(c.name) + " " + m.mode + ": notice " +
                                std::to_string(r.earlyBy) + " degrees below the band");
    if (r.notices != 1 || r.readyLeft)
      m.tally->misses.push_back(std::string(c.name) + " " + m.mode + ": " +
                                std::to_string(r.notices) + " notices, ready left " +
                                std::to_string(r.readyLeft) + " times");
    ++totals.runs;
    totals.notices += r.notices;
    totals.early += r.early;
    totals.left += r.readyLeft;
    totals.totalMs += r.totalMs;
    totals.readings += r.readings;
    totals.slowest = std::max(totals.slowest, r.slowestMs);
    totals.slowestWall = std::max(totals.slowestWall, r.slowestWallMs);
    std::printf("%-28s %-6s %5.1f", c.name, m.mode, r.readyAt);
    for (const TCheck& k : r.checks)
      std::printf(" %9s", Cell(k).c_str());
    std::printf("\n");
  }
}

// One target line of the checkpoints; true when all of them are within the bound.
bool PrintBoundLine(const char* what, const TTally& t, const char* bound) {
  const bool ok = t.within == t.checks;
  std::printf(
      "%-16s %3d of %3d checkpoints within %s (worst %.0f %%); mean error %.1f %% against the "
      "baseline's %.1f %%  %s\n",
      what, t.within, t.checks, bound, 100 * t.worst, 100 * t.sumAbs / std::max(t.checks, 1),
      100 * t.sumBaseAbs / std::max(t.checks, 1), ok ? "PASS" : "FAIL");
  return ok;
}

// The target lines of the table, and the checkpoints missed; true when every target is met.
bool PrintTargets(const TTally& alone, const TTally& one, const TTally& five,
                  const TTotals& totals) {
  std::printf("\n");
  bool ok = PrintBoundLine("nothing learned:", alone, "20 % / 2 min from minute 10");
  ok = PrintBoundLine("one learned:", one, "10 % / 1.5 min from minute 5") && ok;
  ok = PrintBoundLine("five learned:", five, "10 % / 1.5 min from minute 5") && ok;
  const bool fiveOk = five.sumAbs <= one.sumAbs + 1e-9;
  std::printf("five learned at least as good as one: %s\n", fiveOk ? "PASS" : "FAIL");
  const int checks = alone.checks + one.checks + five.checks;
  const int ahead = alone.ahead + one.ahead + five.ahead;
  std::printf("ahead of the baseline: %d of %d checkpoints  %s\n", ahead, checks,
              ahead == checks ? "PASS" : "FAIL");
  const bool readyOk = totals.notices == totals.runs && totals.early == 0 && totals.left == 0;
  std::printf(
      "ready: %d notices in %d heat-ups, %d early, ready left %d times with the heater on  %s\n",
      totals.notices, totals.runs, totals.early, totals.left, readyOk ? "PASS" : "FAIL");
  std::printf("learned: %d of %d earlier heat-ups recorded with plausible constants\n",
              totals.plausible, totals.recorded);
  const double average = totals.totalMs / std::max(totals.readings, 1);
  const bool costOk = average <= AVERAGE_MS_TARGET && totals.slowest <= MAX_MS_TARGET;
  std::printf(
      "time to process one reading: %.3f ms on average, %.2f ms at most (%d readings)  %s\n",
      average, totals.slowest, totals.readings, costOk ? "PASS" : "FAIL");
  std::vector<std::string> misses = alone.misses;
  misses.insert(misses.end(), one.misses.begin(), one.misses.end());
  misses.insert(misses.end(), five.misses.begin(), five.misses.end());
  for (std::size_t i = 0; i < misses.size() && i < 40; ++i)
    std::printf("  missed: %s\n", misses[i].c_str());
  return ok && fiveOk && ahead == checks && readyOk && costOk;
}

// The whole table at one spacing of the readings: prints it with its target lines, then the
// plan's accuracy; true when every target of the table is met.
bool RunTable(const TPolling& polling, unsigned seed, const QString& folder) {
  const QDir dir(folder);
  PrintHeading(polling);
  TTally tallies[3];  // nothing, one, five learned
  TTotals totals;
  std::vector<TPlanRow> plans;
  int fileNo = 0;
  for (const TCase& c : Table()) {
    const TTruth truth = Truth(c);
    const TEarlier earlier = LearnEarlier(
        c, polling,
        dir.filePath(QStringLiteral("history-%1-%2.json").arg(polling.ms).arg(fileNo++)), totals);
    if (c.room.doorAtMinutes < 0 && c.raiseAt < 0)
      plans.push_back({c.name, PlanAhead(c, polling, seed, earlier.one)});
    RunModes(c, polling, seed, earlier, truth, tallies, totals);
  }
  const bool ok = PrintTargets(tallies[0], tallies[1], tallies[2], totals);
  PrintPlanAccuracy(plans);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // `--seed N`: the noise of the measured heat-ups (the earlier ones keep theirs), to see that
  // the figures do not hang on one draw. `--poll-ms N`: the table at that spacing alone;
  // `--uneven`: the readings unevenly spaced about it (or about 1.5 s and 6 s).
  unsigned seed = 1;
  int pollMs = 0;
  bool uneven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--uneven") uneven = true;
    if (i + 1 == argc) continue;
    if (arg == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    if (arg == "--poll-ms") pollMs = std::atoi(argv[i + 1]);
  }
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder for the history\n");
    return 1;
  }
  if (pollMs > 0) return RunTable({pollMs, uneven}, seed, dir.path()) ? 0 : 1;
  bool ok = RunTable({FAST_POLL_MS, uneven}, seed, dir.path());
  std::printf("\n");
  ok = RunTable({SLOW_POLL_MS, uneven}, seed, dir.path()) && ok;
  return ok ? 0 : 1;
}
