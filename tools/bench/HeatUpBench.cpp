// The heat-up estimate's error on the simulator's own room model, run at simulated time in
// this process: for a few rooms and set temperatures it heats the simulated sauna from cold,
// feeds the readings the program would poll (one every 1.5 s) to the heat-up session, and
// compares the predicted ready time with the time the sauna really got there.
//
//   - after the first 5 minutes, with nothing learned yet (target: within 10 %);
//   - after the first minute, with one earlier heat-up of the same room learned through the
//     history file (target: within 20 %).
//
// The error is |predicted - actual| / actual, both counted from the moment the heater went on.
// Also prints the average and the longest time one reading took to process. Exit status 0 when
// every figure is within its target.
#include <QDateTime>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "HeatUpHistory.h"
#include "HeatUpSession.h"
#include "SimController.h"

namespace {

constexpr double FIRST_TARGET = 0.10;    // after 5 minutes, nothing learned
constexpr double LEARNED_TARGET = 0.20;  // after 1 minute, one heat-up learned
constexpr int POLL_MS = 1500;
constexpr int MAX_MINUTES = 600;

struct TScenario {
  const char* name;
  TSimRoom room;
  int setTemp;       // tenths
  int learnedStart;  // tenths: where the earlier, learned heat-up started
};

struct TRun {
  double actual = -1;     // minutes from heater on to ready; -1: never
  double predicted = -1;  // ready time predicted at the checkpoint; -1: no estimate then
  double slowestMs = 0;   // the longest Reading call
  double totalMs = 0;     // all Reading calls
  int readings = 0;
  std::optional<THeatUpRecord> completed;
};

// One heat-up of a fresh simulated room from its start temperature.
TRun HeatUp(const TSimRoom& room, int setTemp, const THeatRoom& learned, double checkMinutes) {
  TSimController sim(1, {}, room);
  sim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(setTemp));
  sim.WriteRegister(SimMap::REG_COMMAND, SimMap::CMD_HEATER);
  THeatUpSession session;
  session.SetLearned(learned);
  const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
  TRun run;
  for (qint64 ms = 0; ms <= qint64(MAX_MINUTES) * 60000; ms += POLL_MS) {
    if (ms > 0) sim.Advance(std::chrono::milliseconds(POLL_MS));
    const double minutes = ms / 60000.0;
    const auto before = std::chrono::steady_clock::now();
    session.Reading(start.addMSecs(ms), sim.Reg(SimMap::REG_TEMP) / 10.0,
                    sim.Reg(SimMap::REG_SET_TEMP) / 10.0, sim.Coil(SimMap::COIL_HEATER));
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - before;
    run.slowestMs = std::max(run.slowestMs, took.count());
    run.totalMs += took.count();
    ++run.readings;
    const THeatEstimate e = session.Estimate();
    if (run.predicted < 0 && minutes >= checkMinutes && e.State == THeatEstimate::HEATING)
      run.predicted = start.msecsTo(e.ReadyAt) / 60000.0;
    if (e.State == THeatEstimate::READY) {
      run.actual = minutes;
      THeatUpRecord record;
      if (session.TakeCompleted(record)) run.completed = record;
      break;
    }
  }
  return run;
}

double Error(const TRun& run) {
  if (run.actual <= 0 || run.predicted < 0) return INFINITY;
  return std::fabs(run.predicted - run.actual) / run.actual;
}

}  // namespace

int main() {
  const TScenario scenarios[] = {
      {"20 min room, 21.5 -> 80", {20, 215}, 800, 215},
      {"20 min room, 21.5 -> 90", {20, 215}, 900, 215},
      {"20 min room, 21.5 -> 70", {20, 215}, 700, 215},
      {"12 min room, 21.5 -> 80", {12, 215}, 800, 215},
      {"35 min room, 21.5 -> 85", {35, 215}, 850, 215},
      {"20 min room, 45 -> 80 (warm)", {20, 450}, 800, 215},
      {"25 min room, 10 -> 100", {25, 100}, 1000, 215},
  };
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder for the history\n");
    return 1;
  }

  std::printf("Heat-up estimate on the simulator's room model (reading every %.1f s)\n\n",
              POLL_MS / 1000.0);
  std::printf("%-30s %8s %17s %17s\n", "", "ready", "at 5 min, fresh", "at 1 min, learned");
  std::printf("%-30s %8s %8s %8s %8s %8s\n", "room, start -> set", "min", "predict", "error",
              "predict", "error");
  double worstFirst = 0, worstLearned = 0, slowest = 0, totalMs = 0;
  int n = 0, readings = 0;
  for (const TScenario& s : scenarios) {
    const TRun first = HeatUp(s.room, s.setTemp, {}, 5);

    // One earlier heat-up of the same room, kept in a history file and learned back from it.
    THeatUpHistory history(dir.filePath(QStringLiteral("history-%1.json").arg(n++)));
    TSimRoom earlierRoom = s.room;
    earlierRoom.startTemp = s.learnedStart;
    const TRun earlier = HeatUp(earlierRoom, s.setTemp, {}, 0);
    if (earlier.completed) history.Add(*earlier.completed);
    THeatUpHistory reread(history.FileName());
    reread.Load();
    const TRun learned = HeatUp(s.room, s.setTemp, reread.Learned(), 1);

    const double e1 = Error(first), e2 = Error(learned);
    worstFirst = std::max(worstFirst, e1);
    worstLearned = std::max(worstLearned, e2);
    slowest = std::max({slowest, first.slowestMs, learned.slowestMs, earlier.slowestMs});
    for (const TRun* r : {&first, &earlier, &learned}) {
      totalMs += r->totalMs;
      readings += r->readings;
    }
    std::printf("%-30s %8.1f %8.1f %7.1f%% %8.1f %7.1f%%\n", s.name, first.actual, first.predicted,
                100 * e1, learned.predicted, 100 * e2);
  }
  const bool firstOk = worstFirst <= FIRST_TARGET, learnedOk = worstLearned <= LEARNED_TARGET;
  std::printf("\nworst error at 5 min, nothing learned: %5.1f %% (target 10 %%)  %s\n",
              100 * worstFirst, firstOk ? "PASS" : "FAIL");
  std::printf("worst error at 1 min, one heat-up learned: %5.1f %% (target 20 %%)  %s\n",
              100 * worstLearned, learnedOk ? "PASS" : "FAIL");
  std::printf("time to process one reading: %.3f ms on average, %.2f ms at most (%d readings)\n",
              totalMs / std::max(readings, 1), slowest, readings);
  return firstOk && learnedOk ? 0 : 1;
}
