/*
 * Runs one planned heat-up in a simulated room and reports when it was really ready against when
 * the plan said. PlanAhead keeps a TSimController off and re-plans at every reading, spaced by
 * TPolling. At the first reading at or past the plan's start it switches the heater on, then steps
 * one simulated second at a time until the sensor reaches the ready band. PrintPlanAccuracy lays
 * out the TPlanRow values filled this way.
 */
#include "PlanAccuracy.h"

#include <QDateTime>
#include <chrono>
#include <cstdio>

#include "HeatPlanner.h"
#include "HeatUpSession.h"

TPlanRun PlanAhead(const TCase& c, const TPolling& polling, unsigned seed,
                   const THeatLearned& learned) {
  TSimRoom room = c.room;
  room.seed = seed;
  TSimController sim(1, {}, room);
  sim.WriteRegister(SimMap::REG_SET_TEMP, static_cast<std::uint16_t>(c.setTemp));
  sim.WriteRegister(SimMap::REG_SET_WORK_TIME, PLAN_WORK_TIME);
  const THeatPlanner planner(learned);
  // A fixed clock start gives every run the same times; the plan is asked to be ready
  // PLAN_AHEAD_MINUTES (120) after it.
  const QDateTime made = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
  const QDateTime readyAt = made.addSecs(PLAN_AHEAD_MINUTES * 60);
  const double set = c.setTemp / 10.0;
  TPlanRun run;
  std::mt19937 gen(seed);
  qint64 ms = 0;
  for (;;) {
    const QDateTime now = made.addMSecs(ms);
    const THeatPlan plan =
        planner.Plan(sim.Reg(SimMap::REG_TEMP) / 10.0, set, PLAN_WORK_TIME, readyAt, now);
    // Only the first plan's status and rough flag are kept; an unusable first plan returns at once
    // with readyMinutes still -1, so Met() is false.
    if (ms == 0) {
      run.status = plan.Status;
      run.rough = plan.Rough;
      if (!plan.Usable()) return run;
    }
    // These are overwritten at every reading, so the run keeps the figures of the last plan, the
    // one in force when the heater went on.
    run.margin = plan.MarginMinutes;
    run.startMinutes = made.msecsTo(plan.Start) / 60000.0;
    // A plan that turns unusable later also ends the wait, and the heater is then switched on at
    // that reading.
    if (!plan.Usable() || now >= plan.Start) break;
    const qint64 step = polling.Next(gen);
    sim.Advance(std::chrono::milliseconds(step));
    ms += step;
  }
  run.onMinutes = ms / 60000.0;
  sim.WriteRegister(SimMap::REG_COMMAND, SimMap::CMD_HEATER);
  // At most MAX_MINUTES * 60 = 14400 one-second steps; a sensor that never reaches the band leaves
  // readyMinutes at -1.
  for (long s = 0; s < long(MAX_MINUTES * 60); ++s) {
    if (sim.SensorTemp() >= set - THeatUpSession::READY_BAND) {
      run.readyMinutes = run.onMinutes + s / 60.0;
      break;
    }
    sim.AdvanceSimulatedSeconds(1);
  }
  return run;
}

void PrintPlanAccuracy(const std::vector<TPlanRow>& plans) {
  std::printf(
      "\nPlan accuracy (figures only): one heat-up learned, planned %d min ahead, ready = the "
      "sensor within 1 degree\nof the set point; target: never late and at most the margin + "
      "%.0f min early\n",
      PLAN_AHEAD_MINUTES, PLAN_EARLY_SLACK);
  std::printf("%-28s %7s %7s %7s %7s %7s  %s\n", "room", "start", "on", "ready", "early", "margin",
              "target");
  int met = 0;
  for (const TPlanRow& p : plans) {
    const TPlanRun& r = p.run;
    // Refused rooms still count in plans.size(), so the closing total counts them as not met.
    if (!(r.status == PLAN_OK || r.status == PLAN_START_NOW)) {
      std::printf("%-28s refused (status %d)  NOT MET\n", p.name, int(r.status));
      continue;
    }
    met += r.Met();
    std::printf("%-28s %7.1f %7.1f %7.1f %7.1f %7.1f  %s%s\n", p.name, r.startMinutes, r.onMinutes,
                r.readyMinutes, r.Early(), r.margin, r.Met() ? "MET" : "NOT MET",
                r.rough ? " (rough: nothing learned)" : "");
  }
  std::printf("(minutes from the plan; early < 0: late) %d of %zu rooms MET\n", met, plans.size());
}
