// The planned start on a fake connection, tick by tick at simulated time: the heater command
// goes out once per plan, at the start, only while the coil reads off and the readings are live;
// the plan follows the room and the controller, and is kept across a restart.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "FakeController.h"
#include "HeatPlanner.h"
#include "HeatUpHistory.h"
#include "LinkFakes.h"
#include "PlannedStart.h"
#include "TestRoom.h"

namespace {

constexpr int TICK_MS = 100;

class PlannedStartTest : public ::testing::Test {
 protected:
  PlannedStartTest() {
    controller.regs[SaunaMap::REG_TEMP] = 215;
    controller.regs[SaunaMap::REG_SET_TEMP] = 800;
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = 120;
    Build();
  }

  // The remote and its planned start, on the history and plan files of the test's folder, as a
  // fresh start of the app finds them; polling until the readings are live.
  void Build() {
    planned.reset();
    remote.reset();
    auto c = std::make_unique<FakeTcpClient>();
    auto t = std::make_unique<FakeTimer>();
    client = c.get();
    timer = t.get();
    client->server = [this](const QByteArray& request) { return Serve(request); };
    remote =
        std::make_unique<TSaunaRemote>(std::make_unique<TModbusTcpPort>(std::move(c), std::move(t)),
                                       HistoryFile(), [this] { return now; });
    remote->SetLinkClock([this] { return linkNow; });
    remote->SetSteadyClock([this] { return steady; });
    store = std::make_unique<TPlanStore>(TPlanStore::FileBeside(HistoryFile()));
    planned = std::make_unique<TPlannedStart>(*remote, store.get());
    QObject::connect(planned.get(), &TPlannedStart::reported, [this](TPlanReport r) {
      reports.push_back({r, now});
    });
    planned->Resume();
    remote->StartPolling(QStringLiteral("127.0.0.1"), 1502);
    Ticks(3 * 18);
  }

  QString HistoryFile() const { return QDir(dir.path()).filePath(QStringLiteral("heatups.json")); }

  // The controller: counts the heater commands and carries them out while `switches` holds; its
  // sensor reads the room. `silent`: no answer at all (the link is down).
  std::vector<QByteArray> Serve(const QByteArray& request) {
    if (silent) return {};
    const int function = static_cast<std::uint8_t>(request[7]);
    const int reg = FakeController::Word(request, 8);
    if (function == 6 && reg == SaunaMap::REG_COMMAND &&
        FakeController::Word(request, 10) == SaunaMap::CMD_HEATER) {
      ++heaterCommands;
      if (switches) controller.coils[SaunaMap::COIL_HEATER] ^= true;
      if (silentAfterCommand) silent = true;  // its echo is the last answer
    }
    const double sensor = room.temp + (noise > 0 ? noise * (2.0 * (rng() % 1001) / 1000 - 1) : 0);
    controller.regs[SaunaMap::REG_TEMP] = static_cast<std::uint16_t>(std::lround(sensor * 10));
    room.setTemp = controller.regs[SaunaMap::REG_SET_TEMP] / 10.0;
    return {controller.Answer(request)};
  }

  // A tick is TICK_MS of the link's time and `speed` times as much of the sauna's, which the room
  // heats by.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      room.heater = controller.coils[SaunaMap::COIL_HEATER] && heats;
      room.Advance(speed * TICK_MS / 60000.0);
      timer->Tick();
      now = now.addMSecs(speed * TICK_MS);
      steady += speed * TICK_MS;
      linkNow = linkNow.addMSecs(TICK_MS);
    }
  }
  // Minutes of the sauna's time.
  void Minutes(double minutes) { Ticks(int(std::lround(minutes * 60000 / (speed * TICK_MS)))); }
  bool TickUntil(const std::function<bool()>& pred, double maxMinutes = 30) {
    for (int i = 0; i < maxMinutes * 60000 / (speed * TICK_MS) && !pred(); ++i)
      Ticks(1);
    return pred();
  }
  bool StageIs(TPlanStage stage) const { return planned->Stage() == stage; }

  int Count(TPlanReport r) const {
    return int(std::count_if(reports.begin(), reports.end(),
                             [r](const Reported& x) { return x.report == r; }));
  }
  QDateTime When(TPlanReport r) const {
    for (const Reported& x : reports)
      if (x.report == r) return x.at;
    return {};
  }

  // Confirmed, and planned for `minutes` from now.
  THeatPlan PlanIn(double minutes) {
    planned->SetSafetyConfirmed(true);
    return planned->Plan(now.addSecs(qint64(minutes * 60)));
  }

  struct Reported {
    TPlanReport report;
    QDateTime at;
  };

  QTemporaryDir dir;
  FakeController controller;
  TTestRoom room;
  FakeTcpClient* client = nullptr;
  FakeTimer* timer = nullptr;
  // The sauna's clock (the heat-up's and the plan's) and the link's; the same until `speed` is
  // changed.
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(16, 0), Qt::UTC);
  QDateTime linkNow = now;
  qint64 steady = 0;  // real elapsed time at the sauna clock's pace: what a clock step leaves be
  int speed = 1;
  double noise = 0;  // the sensor's noise, degrees either way
  std::minstd_rand rng{7};
  bool switches = true;
  bool heats = true;
  bool silent = false;
  bool silentAfterCommand = false;
  int heaterCommands = 0;
  std::vector<Reported> reports;
  std::unique_ptr<TSaunaRemote> remote;
  std::unique_ptr<TPlanStore> store;
  std::unique_ptr<TPlannedStart> planned;
};

}  // namespace

// The whole way: planned, waiting, the one command at the start, heating with the rise seen, and
// the plan over when the heater goes off.
TEST_F(PlannedStartTest, SwitchesTheHeaterOnOnceAtTheStart) {
  const THeatPlan plan = PlanIn(75);
  ASSERT_EQ(plan.Status, PLAN_OK);
  EXPECT_TRUE(plan.Rough);
  EXPECT_EQ(planned->Stage(), STAGE_WAITING);
  EXPECT_EQ(Count(REPORT_PLANNED), 1);
  ASSERT_TRUE(store->Plan());
  EXPECT_EQ(store->Plan()->State, STORED_PENDING);

  ASSERT_TRUE(TickUntil([&] { return !StageIs(STAGE_WAITING); }));
  const QDateTime start = planned->Current().Start;
  EXPECT_GE(now, start);
  EXPECT_LT(now, start.addSecs(1));
  EXPECT_EQ(heaterCommands, 0);
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }, 0.2));
  EXPECT_EQ(heaterCommands, 1);
  EXPECT_EQ(Count(REPORT_STARTED), 1);
  EXPECT_LT(When(REPORT_STARTED), start.addSecs(10));
  EXPECT_EQ(store->Plan()->State, STORED_STARTED);

  Minutes(12);  // the room rises: no alert, nothing sent again
  EXPECT_EQ(planned->Stage(), STAGE_HEATING);
  EXPECT_EQ(Count(REPORT_NOT_RISING), 0);

  controller.coils[SaunaMap::COIL_HEATER] = false;  // off by hand on the controller
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 0.2));
  EXPECT_EQ(Count(REPORT_HEATER_OFF), 1);
  EXPECT_FALSE(store->Plan());
  Minutes(5);
  EXPECT_EQ(heaterCommands, 1);
}

// The sauna's clock running four times faster than the link's, as in the demo: the plan starts at
// its start by the sauna's clock, while the wait for the coil to confirm the command stays on the
// link's.
TEST_F(PlannedStartTest, TimedByTheSaunasClockConfirmedByTheLinks) {
  speed = 4;
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  ASSERT_TRUE(TickUntil([&] { return !StageIs(STAGE_WAITING); }));
  const QDateTime start = planned->Current().Start;
  EXPECT_GE(now, start);
  EXPECT_LT(now, start.addSecs(1));
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }, 1));
  EXPECT_EQ(heaterCommands, 1);
  EXPECT_LT(When(REPORT_STARTED), start.addSecs(4 * 10));

  // Once more with the link lost right after the command: unconfirmed after CONFIRM_MS of the
  // link's time, four times as long by the sauna's.
  controller.coils[SaunaMap::COIL_HEATER] = false;
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 1));
  silentAfterCommand = true;
  heaterCommands = 0;
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_SWITCHING); }));
  const QDateTime sentOnLink = linkNow;
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_FAILED); }, 4));
  EXPECT_GE(sentOnLink.msecsTo(linkNow), TPlannedStart::CONFIRM_MS);
  EXPECT_LE(sentOnLink.msecsTo(linkNow), TPlannedStart::CONFIRM_MS + 1000);
  EXPECT_EQ(Count(REPORT_UNCONFIRMED), 1);
  EXPECT_EQ(heaterCommands, 1);
}

// Nothing is planned that cannot be carried out, and nothing is kept for it.
TEST_F(PlannedStartTest, RefusesWithoutConfirmationWorkTimeReadingsOrWithTheHeaterOn) {
  const QDateTime ready = now.addSecs(3 * 3600);
  EXPECT_EQ(planned->Plan(ready).Status, PLAN_NOT_CONFIRMED);
  planned->SetSafetyConfirmed(true);
  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 0;
  Ticks(18);
  EXPECT_EQ(planned->Plan(ready).Status, PLAN_NO_WORK_TIME);
  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 120;
  controller.coils[SaunaMap::COIL_HEATER] = true;
  Ticks(18);
  EXPECT_EQ(planned->Plan(ready).Status, PLAN_HEATER_ON);
  controller.coils[SaunaMap::COIL_HEATER] = false;
  silent = true;
  Ticks(5 * 18);
  ASSERT_FALSE(remote->Live());
  EXPECT_EQ(planned->Plan(ready).Status, PLAN_NO_READINGS);
  EXPECT_EQ(planned->Stage(), STAGE_NONE);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(store->Plan());
  EXPECT_TRUE(store->SafetyConfirmed());  // remembered
}

// Until the start the plan follows the room and the set temperature on the controller; a
// refusal holds it only while it lasts; a start moved to the past starts at once when the
// chosen time can still be met, and waits for the user when it cannot.
TEST_F(PlannedStartTest, RePlansUntilTheStart) {
  const QDateTime ready = now.addSecs(80 * 60);
  ASSERT_EQ(PlanIn(80).Status, PLAN_OK);
  const QDateTime first = planned->Current().Start;

  room.temp = 30;  // warmer than planned for: later, once the readings have held
  Ticks(2 * 18);
  EXPECT_EQ(planned->Current().Start, first);
  Minutes(1);
  EXPECT_GT(planned->Current().Start, first);
  EXPECT_GE(Count(REPORT_REPLANNED), 1);

  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 0;  // the controller would not heat
  Ticks(2 * 18);
  EXPECT_EQ(planned->Current().Status, PLAN_NO_WORK_TIME);
  EXPECT_EQ(planned->Stage(), STAGE_WAITING);
  EXPECT_EQ(Count(REPORT_REFUSED), 1);
  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 120;
  Ticks(2 * 18);
  EXPECT_EQ(planned->Current().Status, PLAN_OK);

  // The set temperature raised on the controller: the start now lies in the past, but the
  // room still makes the chosen time.
  double set = 81;
  while (set < 110 && THeatPlanner().Plan(30, set, 120, ready, now).Status == PLAN_OK)
    ++set;
  ASSERT_EQ(THeatPlanner().Plan(30, set, 120, ready, now).Status, PLAN_START_NOW);
  controller.regs[SaunaMap::REG_SET_TEMP] = set * 10;
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }, 2));
  EXPECT_EQ(heaterCommands, 1);
}

TEST_F(PlannedStartTest, TooLateAfterARePlanWaitsForTheUser) {
  const QDateTime ready = now.addSecs(80 * 60);
  ASSERT_EQ(PlanIn(80).Status, PLAN_OK);
  const QDateTime start = planned->Current().Start;
  ASSERT_EQ(THeatPlanner().Plan(21.5, 100, 120, ready, now).Status, PLAN_TOO_LATE);
  controller.regs[SaunaMap::REG_SET_TEMP] = 1000;
  Minutes(1);
  EXPECT_EQ(planned->Stage(), STAGE_HELD);
  EXPECT_EQ(Count(REPORT_TOO_LATE), 1);
  EXPECT_GT(planned->Current().LateMinutes, 1);

  ASSERT_TRUE(TickUntil([&] { return now > start.addSecs(15 * 60); }));
  EXPECT_EQ(planned->Stage(), STAGE_HELD);
  EXPECT_EQ(heaterCommands, 0);

  ASSERT_TRUE(planned->StartNow());  // the user's answer
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }, 0.2));
  Minutes(3);
  EXPECT_EQ(heaterCommands, 1);
}

// The heater on before the start, by hand during the wait or just at the start: nothing is
// sent and the plan ends, the sauna is heating anyway.
TEST_F(PlannedStartTest, HeaterAlreadyOnEndsThePlanWithNothingSent) {
  const struct {
    const char* when;
    TPlanStage switchedAt;
    TPlanReport report;
  } cases[] = {
      {"by hand during the wait", STAGE_WAITING, REPORT_SWITCHED_BY_HAND},
      {"just at the start", STAGE_STARTING, REPORT_ALREADY_ON},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    controller.coils[SaunaMap::COIL_HEATER] = false;
    Ticks(18);
    reports.clear();
    heaterCommands = 0;
    ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
    if (c.switchedAt == STAGE_WAITING) {
      Minutes(2);
      controller.coils[SaunaMap::COIL_HEATER] = true;
    } else {
      // Switched on the moment the start comes, before any reading after it.
      QObject context;
      QObject::connect(planned.get(), &TPlannedStart::stageChanged, &context,
                       [this](TPlanStage stage) {
                         if (stage == STAGE_STARTING)
                           controller.coils[SaunaMap::COIL_HEATER] = true;
                       });
      ASSERT_TRUE(TickUntil([&] { return !StageIs(STAGE_WAITING); }));
    }
    ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 0.2));
    EXPECT_EQ(Count(c.report), 1);
    EXPECT_FALSE(store->Plan());
    Minutes(10);
    EXPECT_EQ(heaterCommands, 0);
  }
}

// The link down at the start: tried until the start plus RETRY_MINUTES, or the chosen time less
// the quickest learned heat-up when that comes first; then missed, and nothing is ever sent for
// it. Back in time, the heater goes on once.
TEST_F(PlannedStartTest, LinkDownAtTheStartRetriesThenMissesSendingNothing) {
  const struct {
    const char* what;
    bool learned;
    double backAfter;  // minutes after the start; negative: not before the plan is missed
  } cases[] = {
      {"rough, never back", false, -1},
      {"learned with a wide spread, never back", true, -1},
      {"back after 5 minutes", true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.learned) {
      THeatUpHistory history(HistoryFile());
      history.Load();
      for (double tau : {20.0, 30.0, 60.0}) {
        THeatUpRecord r;
        r.Started = now;
        r.StartTemp = 21.5;
        r.SetTemp = 80;
        r.EndTemp = 79;
        r.Room = {tau, 130, 8, 21.5, 1};
        THeatModel m{true, tau, 8, 130, -108.5 * tau / (tau - 8), 108.5 * 8 / (tau - 8)};
        r.Minutes = m.MinutesTo(79, 0);
        for (int k = 0; k < 40; ++k)
          r.Rise.append({r.Minutes * k / 39, m.At(r.Minutes * k / 39)});
        history.Add(r);
      }
    }
    silent = false;
    controller.coils[SaunaMap::COIL_HEATER] = false;
    Build();
    reports.clear();
    heaterCommands = 0;
    const THeatPlan plan = PlanIn(100);
    ASSERT_EQ(plan.Status, PLAN_OK);
    EXPECT_EQ(plan.Rough, !c.learned);
    const QDateTime last = std::min(plan.Start.addSecs(TPlannedStart::RETRY_MINUTES * 60),
                                    plan.ReadyAt.addMSecs(-qint64(plan.ShortestMinutes * 60000)));
    EXPECT_EQ(last < plan.Start.addSecs(TPlannedStart::RETRY_MINUTES * 60), !c.learned);

    ASSERT_TRUE(TickUntil([&] { return now >= plan.Start.addSecs(-60); }, 120));
    silent = true;
    if (c.backAfter >= 0) {
      ASSERT_TRUE(TickUntil([&] { return now >= plan.Start.addSecs(c.backAfter * 60); }));
      EXPECT_EQ(planned->Stage(), STAGE_STARTING);
      silent = false;
      ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }, 0.5));
      EXPECT_EQ(heaterCommands, 1);
      EXPECT_EQ(Count(REPORT_LINK_DOWN), 1);
      continue;
    }
    ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_MISSED); }));
    EXPECT_EQ(Count(REPORT_LINK_DOWN), 1);
    EXPECT_EQ(Count(REPORT_MISSED), 1);
    EXPECT_GE(When(REPORT_MISSED), last);
    EXPECT_LT(When(REPORT_MISSED), last.addSecs(1));
    EXPECT_EQ(store->Plan()->State, STORED_MISSED);
    silent = false;  // back too late: the plan waits for the user
    Minutes(5);
    EXPECT_EQ(planned->Stage(), STAGE_MISSED);
    EXPECT_EQ(heaterCommands, 0);
  }
}

// The command went out but the heater stays off: the controller refusing (or its remote standby
// not armed), or the link lost before the coil could be read. Told within the bound, never sent
// again.
TEST_F(PlannedStartTest, HeaterNotTurningOnIsReportedAndNotSentAgain) {
  const struct {
    const char* what;
    bool switches, silentAfterCommand;
    TPlanReport report;
  } cases[] = {
      {"the controller does not switch", false, false, REPORT_NOT_SWITCHED},
      {"the link is lost after the command", true, true, REPORT_UNCONFIRMED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    silent = false;
    controller.coils[SaunaMap::COIL_HEATER] = false;
    switches = c.switches;
    silentAfterCommand = c.silentAfterCommand;
    reports.clear();
    heaterCommands = 0;
    ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
    ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_SWITCHING); }));
    const QDateTime sent = now;
    ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_FAILED); }, 1));
    EXPECT_LE(sent.msecsTo(now), TPlannedStart::CONFIRM_MS + 1000);
    EXPECT_EQ(Count(c.report), 1);
    EXPECT_EQ(Count(REPORT_STARTED), 0);
    Minutes(10);
    EXPECT_EQ(heaterCommands, 1);
    planned->Cancel();
  }
}

TEST_F(PlannedStartTest, NoRiseWithinTenMinutesAlertsOnce) {
  heats = false;  // the coil reads on, the room stays cold
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }));
  const QDateTime on = now;
  ASSERT_TRUE(TickUntil([&] { return Count(REPORT_NOT_RISING) > 0; }, 12));
  // Timed from the reading that showed the heater on, a tick before `on`.
  EXPECT_GE(on.msecsTo(When(REPORT_NOT_RISING)), TPlannedStart::RISE_MINUTES * 60000 - TICK_MS);
  EXPECT_LT(on.msecsTo(When(REPORT_NOT_RISING)), TPlannedStart::RISE_MINUTES * 60000 + 5000);
  Minutes(10);
  EXPECT_EQ(Count(REPORT_NOT_RISING), 1);
  EXPECT_EQ(planned->Stage(), STAGE_HEATING);

  // Cancelled after the start, the heater is switched off only because it reads on.
  EXPECT_EQ(planned->CancelAndSwitchOff(), SWITCH_OFF_QUEUED);
  ASSERT_TRUE(TickUntil([&] { return !controller.coils[SaunaMap::COIL_HEATER]; }, 0.2));
  Minutes(1);
  EXPECT_EQ(heaterCommands, 2);
  EXPECT_EQ(planned->CancelAndSwitchOff(), SWITCH_OFF_ALREADY_OFF);
  EXPECT_EQ(heaterCommands, 2);
}

// The plan outlives the app: resumed and started at its time; a start that passed while the app
// was not running is missed, never sent, until the user starts it.
TEST_F(PlannedStartTest, PlanSurvivesARestartAndAStartMissedMeanwhileIsNeverSent) {
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  Build();  // the app restarted
  EXPECT_EQ(planned->Stage(), STAGE_WAITING);
  EXPECT_TRUE(planned->SafetyConfirmed());
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }));
  EXPECT_EQ(heaterCommands, 1);
  Build();  // restarted while heating: followed, not switched again
  EXPECT_EQ(planned->Stage(), STAGE_HEATING);
  Minutes(2);
  EXPECT_EQ(heaterCommands, 1);

  controller.coils[SaunaMap::COIL_HEATER] = false;
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 0.2));
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  const QDateTime start = planned->Current().Start;
  planned.reset();  // the app closed
  now = start.addSecs(5 * 60);
  reports.clear();
  Build();
  EXPECT_EQ(planned->Stage(), STAGE_MISSED);
  EXPECT_EQ(Count(REPORT_MISSED_WHILE_CLOSED), 1);
  Minutes(10);
  EXPECT_EQ(heaterCommands, 1);
  ASSERT_TRUE(planned->StartNow());
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }, 0.2));
  EXPECT_EQ(heaterCommands, 2);
}

// Cancelled while the plan's own command is on its way (the last reading still says off): the
// plan is gone at once, and the heater's fate is decided and told once the coil has answered.
TEST_F(PlannedStartTest, CancelWithTheCommandInFlightTellsAndMakesTheHeatersFate) {
  const struct {
    const char* what;
    bool switchOff, switches, silentAfterCommand;
    TPlanReport fate;
    int commands;
    bool heaterAfter;
  } cases[] = {
      {"switch off: it went on, then off", true, true, false, REPORT_FATE_SWITCHED_OFF, 2, false},
      {"keep: it went on and stays on", false, true, false, REPORT_FATE_LEFT_ON, 1, true},
      {"switch off, but it never went on", true, false, false, REPORT_FATE_OFF, 1, false},
      {"switch off, the link lost meanwhile", true, true, true, REPORT_FATE_UNKNOWN, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    silent = false;
    controller.coils[SaunaMap::COIL_HEATER] = false;
    Ticks(3 * 18);
    switches = c.switches;
    silentAfterCommand = c.silentAfterCommand;
    reports.clear();
    heaterCommands = 0;
    ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
    ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_SWITCHING); }));
    ASSERT_FALSE(remote->State().Heater);  // as last read: the command has not gone out yet
    if (c.switchOff) {
      EXPECT_EQ(planned->CancelAndSwitchOff(), SWITCH_OFF_WAITING);
    } else {
      planned->Cancel();
    }
    EXPECT_EQ(planned->Stage(), STAGE_CANCELLING);
    EXPECT_TRUE(planned->Pending());
    EXPECT_FALSE(store->Plan());
    ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 1));
    EXPECT_EQ(Count(c.fate), 1);
    Minutes(2);
    EXPECT_EQ(heaterCommands, c.commands);
    EXPECT_EQ(bool(controller.coils[SaunaMap::COIL_HEATER]), c.heaterAfter);
  }
}

// A step of the wall clock against real time, before the start or at it, wherever it falls in the
// request cycle: past the deadline it is a missed start, said so, and nothing is sent; short of it
// the plan is worked out anew and started once.
TEST_F(PlannedStartTest, ClockStepsRePlanAndNeverSendPastTheDeadline) {
  speed = 10;
  const struct {
    const char* what;
    double beforeStartMinutes;  // when the step comes
    bool atStart;               // ... or the moment the start has come, before any reading
    int stepMinutes;
    int commands;
  } cases[] = {
      {"forward past the deadline, half a minute before the start", 0.5, false, 120, 0},
      {"forward past the deadline, at the start", 0, true, 120, 0},
      {"back, before the start", 0.5, false, -120, 0},
      {"forward within the retries, before the start", 3, false, 5, 1},
  };
  for (const auto& c : cases) {
    // The step lands at each place in the cycle of standing polls.
    for (int offset = 0; offset < 18; offset += 5) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << offset << " ticks on");
      controller.coils[SaunaMap::COIL_HEATER] = false;
      room.temp = 21.5;
      Ticks(3 * 18 + offset);
      reports.clear();
      heaterCommands = 0;
      ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
      const QDateTime start = planned->Current().Start;
      QObject context;
      if (c.atStart) {
        QObject::connect(planned.get(), &TPlannedStart::stageChanged, &context,
                         [&](TPlanStage stage) {
                           if (stage == STAGE_STARTING) now = now.addSecs(c.stepMinutes * 60);
                         });
      } else {
        ASSERT_TRUE(TickUntil(
            [&] { return now.secsTo(start) <= c.beforeStartMinutes * 60 - offset; }, 120));
        now = now.addSecs(c.stepMinutes * 60);
      }
      Minutes(c.atStart ? 30 : 10);
      EXPECT_EQ(heaterCommands, c.commands);
      if (c.stepMinutes > 60) {
        EXPECT_EQ(planned->Stage(), STAGE_MISSED);
        EXPECT_EQ(Count(REPORT_MISSED), 1);
        EXPECT_EQ(planned->MissReason(), MISS_CLOCK_STEP);
      } else if (c.stepMinutes < 0) {
        EXPECT_EQ(planned->Stage(), STAGE_WAITING);
        EXPECT_GT(planned->Current().Start, now);
      } else {
        EXPECT_EQ(planned->Stage(), STAGE_HEATING);
        EXPECT_EQ(Count(REPORT_MISSED), 0);
      }
      planned->Cancel();
      controller.coils[SaunaMap::COIL_HEATER] = false;
    }
  }
}

// What a plan file says is not enough to switch the heater on: kept unconfirmed, it is held; kept
// with a start that passes while the link is down, it is worked out from live readings first.
TEST_F(PlannedStartTest, APlanTakenUpFromItsFileIsCheckedBeforeItSends) {
  // Unconfirmed in the file.
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  const QDateTime start = planned->Current().Start;
  store->SetSafetyConfirmed(false);
  store->Save();
  reports.clear();
  Build();
  EXPECT_EQ(planned->Stage(), STAGE_HELD);
  EXPECT_EQ(planned->Current().Status, PLAN_NOT_CONFIRMED);
  EXPECT_EQ(Count(REPORT_REFUSED), 1);
  ASSERT_TRUE(TickUntil([&] { return now > start.addSecs(15 * 60); }, 90));
  EXPECT_EQ(heaterCommands, 0);
  EXPECT_EQ(planned->Current().Status, PLAN_NOT_CONFIRMED);
  planned->Cancel();

  // Confirmed, ready years ahead, its start soon: the link goes down across the start.
  planned->SetSafetyConfirmed(true);
  store->SetPlan({now.addYears(3), 80, now.addSecs(120), STORED_PENDING});
  store->Save();
  silent = true;  // taken up with the link down
  Build();
  ASSERT_EQ(planned->Stage(), STAGE_WAITING);
  Minutes(5);
  EXPECT_EQ(planned->Stage(), STAGE_STARTING);
  silent = false;
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_WAITING); }, 1));
  EXPECT_GT(planned->Current().Start, now.addDays(365));
  Minutes(5);
  EXPECT_EQ(heaterCommands, 0);
}

// A copy that does not hold the plan (its data folder's lock) sends nothing and says why.
TEST_F(PlannedStartTest, ACopyWithoutThePlansLockMissesTheStart) {
  planned->SetPlanLock([] { return false; });
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_MISSED); }));
  EXPECT_EQ(planned->MissReason(), MISS_OTHER_COPY);
  EXPECT_EQ(planned->CheckSend(), SEND_OTHER_COPY);
  Minutes(15);
  EXPECT_EQ(heaterCommands, 0);
}

// The heater going off after the start is told with its likely cause; a work time that ends before
// ready is planned only when the user accepts it.
TEST_F(PlannedStartTest, TheHeaterGoingOffAfterTheStartIsToldWithItsCause) {
  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 30;
  Ticks(3 * 18);
  planned->SetSafetyConfirmed(true);
  const QDateTime ready = now.addSecs(75 * 60);
  const THeatPlan refused = planned->Plan(ready);
  EXPECT_EQ(refused.Status, PLAN_WORK_TIME_SHORT);
  EXPECT_TRUE(refused.EndsBeforeReady);
  EXPECT_EQ(planned->Stage(), STAGE_NONE);
  ASSERT_EQ(planned->Plan(ready, true).Status, PLAN_OK);
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }));
  heats = false;  // not ready before the work time is over
  // The controller counts its work time and ends the heating with it.
  for (int minute = 1; minute < 30; ++minute) {
    controller.regs[SaunaMap::REG_WORK_TIMER] = minute;
    Minutes(1);
  }
  controller.regs[SaunaMap::REG_WORK_TIMER] = 0;
  controller.coils[SaunaMap::COIL_HEATER] = false;
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 0.2));
  EXPECT_EQ(Count(REPORT_HEATER_OFF), 1);
  EXPECT_EQ(planned->HeaterOffCause(), OFF_WORK_TIME);

  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 240;
  Ticks(3 * 18);
  room.temp = 21.5;
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }));
  Minutes(3);
  controller.coils[SaunaMap::COIL_HEATER] = false;  // at the panel
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_NONE); }, 0.2));
  EXPECT_EQ(Count(REPORT_HEATER_OFF), 2);
  EXPECT_EQ(planned->HeaterOffCause(), OFF_BY_HAND);
}

// A noisy sensor near the start: the shown start moves only by whole minutes after the readings
// held, and the heater goes on no earlier than the start last shown.
TEST_F(PlannedStartTest, ANoisyRoomNearTheStartKeepsTheShownStartSteady) {
  noise = 0.3;
  ASSERT_EQ(PlanIn(75).Status, PLAN_OK);
  std::vector<QDateTime> shown{planned->Current().Start};
  QObject context;
  QObject::connect(planned.get(), &TPlannedStart::planChanged, &context, [&] {
    if (planned->Current().Start.isValid() && planned->Current().Start != shown.back())
      shown.push_back(planned->Current().Start);
  });
  QDateTime sentAt;
  QObject::connect(planned.get(), &TPlannedStart::stageChanged, &context, [&](TPlanStage stage) {
    if (stage == STAGE_SWITCHING) sentAt = now;
  });
  ASSERT_TRUE(TickUntil([&] { return StageIs(STAGE_HEATING); }));
  ASSERT_TRUE(sentAt.isValid());
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(std::llabs(shown[i - 1].msecsTo(shown[i])), 60000);
    EXPECT_EQ(shown[i].time().second(), 0);
  }
  EXPECT_LE(shown.size(), 3U);
  EXPECT_GE(sentAt, shown.back());
  EXPECT_EQ(heaterCommands, 1);
}
