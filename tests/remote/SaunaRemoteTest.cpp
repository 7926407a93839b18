// The sauna remote on a fake connection, tick by tick: the standing polls and the state they
// bring, the link's state, device commands, the set-point edit and the heat-up feed.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <vector>

#include "FakeController.h"
#include "LinkFakes.h"
#include "SaunaRemote.h"
#include "SentRequests.h"

namespace {

using Request = TSentRequest;

class SaunaRemoteTest : public ::testing::Test {
 protected:
  SaunaRemoteTest() {
    auto c = std::make_unique<FakeTcpClient>();
    auto t = std::make_unique<FakeTimer>();
    client = c.get();
    timer = t.get();
    client->server = [this](const QByteArray& request) { return Serve(request); };
    remote = std::make_unique<TSaunaRemote>(
        std::make_unique<TModbusTcpPort>(std::move(c), std::move(t)),
        QDir(dir.path()).filePath(QStringLiteral("heatups.json")), [this] { return now; });
    remote->SetLinkClock([this] { return now; });
    controller.switchesDevices = true;
  }

  // The controller carries out device commands (unless a test turns that off) and answers every
  // request, but leaves silentLoads load commands and
  // then silentReads block reads unanswered; it loads its edit block on the temperature's load
  // command, the set point into REG 102 at once (readsToSettle 0), only for the readsToSettle-th
  // block read after it (a controller that is slow to load: the reads before find the value of an
  // earlier edit), or never (readsToSettle < 0).
  std::vector<QByteArray> Serve(const QByteArray& request) {
    const int function = static_cast<std::uint8_t>(request[7]);
    const int reg = FakeController::Word(request, 8);
    const bool load = function == 6 && reg == SaunaMap::REG_COMMAND &&
                      FakeController::Word(request, 10) == SaunaMap::CMD_EDIT_TEMP;
    if (load && silentLoads > 0) {
      --silentLoads;
      return {};
    }
    if (function == 3 && reg == SaunaMap::EDIT_BLOCK_START) {
      if (silentReads > 0) {
        --silentReads;
        return {};
      }
      if (readsToSettle > 0 && --readsToSettle == 0) controller.regs[102] = controller.regs[14];
    }
    const QByteArray answer = controller.Answer(request);
    if (load) {
      controller.regs[102] = readsToSettle != 0 ? 910 : controller.regs[14];
      controller.regs[103] = 400;
      controller.regs[104] = 1100;
      controller.regs[107] = 10;
    }
    return {answer};
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      timer->Tick();
      now = now.addMSecs(100);
    }
  }
  bool TickUntil(const std::function<bool()>& pred, int maxTicks = 400) {
    for (int i = 0; i < maxTicks && !pred(); ++i)
      Ticks(1);
    return pred();
  }

  std::vector<Request> Sent() const { return SentRequests(client->written); }
  std::vector<Request> Writes() const { return SentWrites(client->written); }
  int Loads() const {
    int n = 0;
    for (const Request& r : Writes())
      n += r.reg == SaunaMap::REG_COMMAND && r.countOrValue == SaunaMap::CMD_EDIT_TEMP;
    return n;
  }
  int BlockReads() const {
    int n = 0;
    for (const Request& r : Sent())
      n += r.function == 3 && r.reg == SaunaMap::EDIT_BLOCK_START;
    return n;
  }

  void StartPolling() { remote->StartPolling(QStringLiteral("127.0.0.1"), 1502); }

  // A turn of the slot table: the five standing polls and a one-shot, three ticks each.
  static constexpr int TURN = 6 * 3;

  QTemporaryDir dir;
  FakeController controller;
  FakeTcpClient* client = nullptr;
  FakeTimer* timer = nullptr;
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(18, 0));
  int readsToSettle = 0;
  int silentLoads = 0;
  int silentReads = 0;
  std::unique_ptr<TSaunaRemote> remote;
};

}  // namespace

TEST_F(SaunaRemoteTest, TheStandingPollsBringTheSaunaInItsOwnWords) {
  controller.regs[SaunaMap::REG_TEMP] = 853;
  controller.regs[SaunaMap::REG_SET_TEMP] = 900;
  controller.regs[SaunaMap::REG_WORK_TIMER] = 25;
  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 120;
  controller.regs[SaunaMap::REG_HAS_LIGHT2] = 1;
  controller.regs[SaunaMap::REG_CONFIG_TYPE] = 30;
  controller.regs[SaunaMap::REG_HEATING_TYPE] = 2;
  controller.regs[SaunaMap::REG_CONTROLLER_TYPE] = 50;
  controller.regs[SaunaMap::REG_FIRMWARE] = 0x255;
  controller.coils[SaunaMap::COIL_HEATER] = true;
  controller.coils[SaunaMap::COIL_AROMA] = true;
  StartPolling();
  Ticks(2 * TURN);

  const TSaunaState s = remote->State();
  EXPECT_EQ(s.Temp, 853);
  EXPECT_EQ(s.SetTemp, 900);
  EXPECT_EQ(s.WorkTimer, 25);
  EXPECT_EQ(s.SetWorkTime, 120);
  EXPECT_TRUE(s.Heater);
  EXPECT_TRUE(s.Aroma);
  EXPECT_FALSE(s.Light1);
  EXPECT_TRUE(s.HasLight2);
  EXPECT_FALSE(s.HasVent);
  EXPECT_TRUE(s.HasHeatingType);
  EXPECT_EQ(s.HeatingType, 2);
  EXPECT_EQ(s.ControllerType, 50);
  EXPECT_EQ(s.Firmware, 0x255);

  // The five standing polls, in their order, over and over; nothing is written.
  const std::vector<Request> polls = {
      {3, 1, 15}, {3, 40, 26}, {3, 118, 2}, {3, 100, 2}, {1, 0, 128}};
  const std::vector<Request> sent = Sent();
  ASSERT_GE(sent.size(), 2 * polls.size());
  for (size_t i = 0; i < sent.size(); ++i)
    EXPECT_EQ(sent[i], polls[i % polls.size()]) << i;
}

TEST_F(SaunaRemoteTest, TheLinkStateIsSignalledOnlyWhenItChanges) {
  QSignalSpy spy(remote.get(), &TSaunaRemote::linkStateChanged);
  QSignalSpy reports(remote.get(), &TSaunaRemote::report);
  EXPECT_EQ(remote->LinkState(), LINK_STOPPED);

  StartPolling();
  EXPECT_EQ(remote->LinkState(), LINK_CONNECTING);
  Ticks(3 * TURN);
  EXPECT_EQ(remote->LinkState(), LINK_CONNECTED);
  EXPECT_TRUE(remote->LinkUp());
  EXPECT_GT(reports.count(), 3 * TURN / 2);  // a report on nearly every tick...
  ASSERT_EQ(spy.count(), 2);                 // ...but the state changed twice
  EXPECT_EQ(spy.at(0).at(0).value<TLinkState>(), LINK_CONNECTING);
  EXPECT_EQ(spy.at(1).at(0).value<TLinkState>(), LINK_CONNECTED);

  // The controller stops answering: failing, once, however many time-outs follow.
  client->server = nullptr;
  Ticks(3 * TURN);
  EXPECT_EQ(remote->LinkState(), LINK_FAILING);
  ASSERT_EQ(spy.count(), 3);
  // It answers again: connected at the first reply.
  client->server = [this](const QByteArray& r) {
    return std::vector<QByteArray>{controller.Answer(r)};
  };
  ASSERT_TRUE(TickUntil([&] { return remote->LinkState() == LINK_CONNECTED; }));
  EXPECT_EQ(spy.count(), 4);

  EXPECT_TRUE(remote->RequestStop());
  ASSERT_TRUE(TickUntil([&] { return remote->LinkState() == LINK_STOPPED; }));
  EXPECT_FALSE(remote->Polling());
  EXPECT_FALSE(remote->LinkUp());
  EXPECT_EQ(spy.count(), 5);
  EXPECT_FALSE(remote->RequestStop());  // nothing left to stop
}

// Readings count as live from the first good reply until none has come for three seconds or
// polling stops; a few failed requests in between change nothing.
TEST_F(SaunaRemoteTest, ReadingsAreLiveOnlyWhileGoodRepliesKeepComing) {
  QSignalSpy spy(remote.get(), &TSaunaRemote::liveChanged);
  const auto answering = client->server;
  StartPolling();
  EXPECT_FALSE(remote->Live());
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));

  client->server = nullptr;  // a second of silence
  Ticks(10);
  client->server = answering;
  Ticks(3 * TURN);
  EXPECT_TRUE(remote->Live());
  EXPECT_EQ(spy.count(), 1);

  client->server = nullptr;  // silence for good
  const QDateTime silentFrom = now;
  ASSERT_TRUE(TickUntil([&] { return !remote->Live(); }));
  EXPECT_LE(remote->LastGoodReply(), silentFrom);
  EXPECT_GE(remote->LastGoodReply().msecsTo(now), TSaunaRemote::LIVE_MS);
  EXPECT_LT(remote->LastGoodReply().msecsTo(now), TSaunaRemote::LIVE_MS + 1500);

  client->server = answering;
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));
  EXPECT_TRUE(remote->RequestStop());
  EXPECT_FALSE(remote->Live());  // at once: no click is taken once a stop is asked for
  ASSERT_TRUE(TickUntil([&] { return !remote->Polling(); }));
  EXPECT_FALSE(remote->Live());
  EXPECT_EQ(spy.count(), 4);
}

TEST_F(SaunaRemoteTest, DeviceCommandsAreWritesOfTheirCodeToTheCommandRegister) {
  StartPolling();
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));
  EXPECT_EQ(remote->SendDeviceCommand(SaunaMap::CMD_LIGHT1), CMD_QUEUED);
  EXPECT_EQ(remote->SendHeatingType(), CMD_QUEUED);
  Ticks(3 * TURN);
  const std::vector<Request> expected = {{6, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1},
                                         {6, SaunaMap::REG_COMMAND, SaunaMap::CMD_HEATING_TYPE}};
  EXPECT_EQ(Writes(), expected);

  // A full table takes no more, and the click is refused as such.
  TRequestSlots& slotTable = remote->Port().Slots();
  while (slotTable.AddWriteRegister(1, SaunaMap::REG_EDIT_VALUE, 1) != 0) {
  }
  EXPECT_EQ(remote->SendDeviceCommand(SaunaMap::CMD_VENT), CMD_REFUSED_FULL);
  EXPECT_FALSE(remote->Commands().Pending(SaunaMap::CMD_VENT));
}

// A click is taken only while the readings are live, and a device's second click only once its
// first has shown its effect, or shown that it had none.
TEST_F(SaunaRemoteTest, ADeviceCommandIsTakenWhileLiveAndFollowedUntilItsEffectShows) {
  QSignalSpy failed(&remote->Commands(), &TCommandWatch::failed);
  EXPECT_EQ(remote->SendDeviceCommand(SaunaMap::CMD_HEATER), CMD_REFUSED_OFFLINE);
  StartPolling();
  EXPECT_EQ(remote->SendDeviceCommand(SaunaMap::CMD_HEATER), CMD_REFUSED_OFFLINE);  // no reply yet
  EXPECT_EQ(remote->Port().Slots().Count(), 5);
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));

  const struct {
    const char* name;
    int command;
    bool switches;
  } cases[] = {{"light switched", SaunaMap::CMD_LIGHT1, true},
               {"heating type switched", SaunaMap::CMD_HEATING_TYPE, true},
               {"controller did not switch", SaunaMap::CMD_VENT, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller.switchesDevices = c.switches;
    client->written.clear();
    failed.clear();
    EXPECT_EQ(remote->SendDeviceCommand(c.command), CMD_QUEUED);
    EXPECT_TRUE(remote->Commands().Pending(c.command));
    EXPECT_EQ(remote->SendDeviceCommand(c.command), CMD_IGNORED_PENDING);
    ASSERT_TRUE(TickUntil([&] { return !remote->Commands().Pending(c.command); }));
    const std::vector<Request> once = {{6, SaunaMap::REG_COMMAND, c.command}};
    EXPECT_EQ(Writes(), once);
    ASSERT_EQ(failed.count(), c.switches ? 0 : 1);
    if (!c.switches) {
      EXPECT_EQ(failed.at(0).at(1).value<TCommandFailure>(), CMD_NOT_SWITCHED);
      // It waited for the echo and two reads of the coils, and no longer.
      int coilReads = 0;
      bool echoed = false;
      for (const Request& r : Sent()) {
        echoed = echoed || r.function == 6;
        coilReads += echoed && r.function == 1;
      }
      EXPECT_EQ(coilReads, 2);
    }
    Ticks(3 * TURN);
    EXPECT_EQ(Writes(), once);  // never repeated
  }
}

// A command the port could not send within its time is taken out of the table before the port
// gets to it, and the user is told; so are the other one-shot writes (the editors').
TEST_F(SaunaRemoteTest, ACommandNotSentInTimeIsGivenUpNeverSentLater) {
  QSignalSpy failed(&remote->Commands(), &TCommandWatch::failed);
  QSignalSpy dropped(&remote->Commands(), &TCommandWatch::writeDropped);
  StartPolling();
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));
  const auto answering = client->server;
  client->server = nullptr;  // a reply that takes its time
  client->holdReads = true;
  ASSERT_TRUE(TickUntil([&] { return client->heldRead != nullptr; }));
  ASSERT_EQ(remote->SendDeviceCommand(SaunaMap::CMD_HEATER), CMD_QUEUED);
  ASSERT_NE(
      remote->Port().Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_STORE_TEMP),
      0);
  const std::size_t writtenBefore = client->written.size();

  Ticks(TCommandWatch::FRESH_MS / 100);  // the port waits all this time
  EXPECT_EQ(failed.count(), 0);
  client->TimeOut();
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.at(0).at(1).value<TCommandFailure>(), CMD_NOT_SENT);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped.at(0).at(0).toInt(), SaunaMap::CMD_STORE_TEMP);
  EXPECT_FALSE(remote->Commands().Pending(SaunaMap::CMD_HEATER));

  client->holdReads = false;
  client->server = answering;
  Ticks(3 * TURN);
  for (std::size_t i = writtenBefore; i < client->written.size(); ++i)
    EXPECT_NE(client->written[i][7], 6) << "a write went out late";
  EXPECT_EQ(remote->Port().Slots().Count(), 5);
}

// A stop asked for right after a command went out lets its exchange end before the connection
// closes: the reply counts, nothing is reported failed, and the command is not sent again after
// the restart.
TEST_F(SaunaRemoteTest, AStopRightAfterASendLetsTheExchangeEnd) {
  QSignalSpy errors(remote.get(), &TSaunaRemote::portError);
  QSignalSpy failed(&remote->Commands(), &TCommandWatch::failed);
  StartPolling();
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));
  ASSERT_EQ(remote->SendDeviceCommand(SaunaMap::CMD_LIGHT1), CMD_QUEUED);
  ASSERT_TRUE(TickUntil([&] { return !Writes().empty(); }));

  EXPECT_TRUE(remote->RequestStop());
  EXPECT_FALSE(remote->Live());   // no click is taken once the stop is asked for
  EXPECT_TRUE(remote->LinkUp());  // until the exchange has ended
  ASSERT_TRUE(TickUntil([&] { return !remote->Polling(); }, 3));
  EXPECT_FALSE(remote->LinkUp());
  EXPECT_EQ(errors.count(), 0);

  StartPolling();
  ASSERT_TRUE(TickUntil([&] { return !remote->Commands().Pending(SaunaMap::CMD_LIGHT1); }));
  EXPECT_TRUE(remote->State().Light1);
  EXPECT_EQ(failed.count(), 0);
  Ticks(3 * TURN);
  EXPECT_EQ(Writes(), (std::vector<Request>{{6, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1}}));
}

TEST_F(SaunaRemoteTest, AnEditIsReadyOnlyOnceItsBlockIsInAndStoresWithinItsLimits) {
  controller.regs[SaunaMap::REG_SET_TEMP] = 800;
  StartPolling();
  Ticks(TURN);
  TSetPointEdit& edit = remote->Edit();
  QSignalSpy reads(&edit, &TSetPointEdit::blockRead);
  edit.SetViewed(SET_POINT_TEMP);
  edit.Begin(SET_POINT_TEMP);

  // Before the block is in nothing can change or be stored.
  EXPECT_FALSE(edit.ReadyFor(SET_POINT_TEMP));
  EXPECT_FALSE(edit.Step(SET_POINT_TEMP, +1));
  EXPECT_FALSE(edit.Store(SET_POINT_TEMP));
  ASSERT_TRUE(TickUntil([&] { return edit.ReadyFor(SET_POINT_TEMP); }));
  EXPECT_FALSE(edit.ReadyFor(SET_POINT_TIME));
  EXPECT_GE(reads.count(), 1);
  EXPECT_EQ(reads.at(0).at(0).value<TSetPoint>(), SET_POINT_TEMP);
  EXPECT_EQ(edit.Block().Value, 800);
  EXPECT_EQ(edit.Block().Max, 1100);

  // Steps and values stay within the limits.
  EXPECT_TRUE(edit.SetValue(SET_POINT_TEMP, 1095));
  EXPECT_TRUE(edit.Step(SET_POINT_TEMP, +1));
  EXPECT_EQ(edit.Block().Value, 1100);
  EXPECT_TRUE(edit.SetValue(SET_POINT_TEMP, 100));
  EXPECT_EQ(edit.Block().Value, 400);
  EXPECT_TRUE(edit.Step(SET_POINT_TEMP, +1));
  EXPECT_EQ(edit.Block().Value, 410);

  // Storing writes the value, then the store command, in that order.
  EXPECT_TRUE(edit.Store(SET_POINT_TEMP));
  Ticks(3 * TURN);
  const std::vector<Request> expected = {{6, SaunaMap::REG_COMMAND, SaunaMap::CMD_EDIT_TEMP},
                                         {6, SaunaMap::REG_EDIT_VALUE, 410},
                                         {6, SaunaMap::REG_COMMAND, SaunaMap::CMD_STORE_TEMP}};
  EXPECT_EQ(Writes(), expected);
}

// The edit is ready only once a read finds the set point in REG 102: until then its block is
// read again, at most MAX_REPEATS times, and nothing can be stepped or stored (a repeated read
// would undo the step). A step made once it is ready is what is stored.
TEST_F(SaunaRemoteTest, AnEditIsReadyOnlyOnceTheControllerHasLoadedTheSetPoint) {
  struct {
    int readsToSettle;
    int reads;  // block reads of the edit
    TEditPhase phase;
  } cases[] = {
      {0, 1, EDIT_READY},       {3, 3, EDIT_READY},       {11, 11, EDIT_READY},
      {12, 11, EDIT_UNSETTLED}, {-1, 11, EDIT_UNSETTLED},
  };
  controller.regs[SaunaMap::REG_SET_TEMP] = 950;
  StartPolling();
  Ticks(TURN);
  TSetPointEdit& edit = remote->Edit();
  edit.SetViewed(SET_POINT_TEMP);
  // At every read: ready exactly when it matched, and a step taken only then.
  int wrong = 0;
  QObject::connect(&edit, &TSetPointEdit::blockRead, [&] {
    const bool matched = edit.Block().Value == 950;
    wrong += edit.ReadyFor(SET_POINT_TEMP) != matched;
    wrong += !matched && edit.Step(SET_POINT_TEMP, +1);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readsToSettle);
    readsToSettle = c.readsToSettle;
    const int readsBefore = BlockReads();
    const size_t writesBefore = Writes().size();
    edit.Begin(SET_POINT_TEMP);
    ASSERT_TRUE(TickUntil(
        [&] { return edit.Phase() != EDIT_LOADING && edit.Phase() != EDIT_READING; }, 20 * TURN));
    EXPECT_EQ(edit.Phase(), c.phase);
    EXPECT_EQ(wrong, 0);
    Ticks(2 * TURN);
    EXPECT_EQ(BlockReads() - readsBefore, c.reads);

    const bool ready = c.phase == EDIT_READY;
    EXPECT_EQ(edit.Step(SET_POINT_TEMP, +1), ready);
    EXPECT_EQ(edit.Store(SET_POINT_TEMP), ready);
    Ticks(TURN);
    std::vector<Request> expected = {{6, SaunaMap::REG_COMMAND, SaunaMap::CMD_EDIT_TEMP}};
    if (ready) {
      expected.push_back({6, SaunaMap::REG_EDIT_VALUE, 960});
      expected.push_back({6, SaunaMap::REG_COMMAND, SaunaMap::CMD_STORE_TEMP});
    }
    const std::vector<Request> writes = Writes();
    EXPECT_EQ(std::vector<Request>(writes.begin() + writesBefore, writes.end()), expected);
  }
}

// A block read that failed (here: timed out) is read again, up to MAX_READ_RETRIES times; a load
// command that failed is not sent again. Either way the edit ends saying so.
TEST_F(SaunaRemoteTest, AFailedBlockReadIsTriedAgainAFailedCommandIsNot) {
  struct {
    int silentLoads, silentReads;
    int reads;  // block reads sent
    TEditPhase phase;
  } cases[] = {
      {0, 1, 2, EDIT_READY},     {0, 2, 3, EDIT_READY},     {0, 3, 4, EDIT_READY},
      {0, 4, 4, EDIT_NO_ANSWER}, {1, 0, 0, EDIT_NO_ANSWER},
  };
  controller.regs[SaunaMap::REG_SET_TEMP] = 900;
  StartPolling();
  Ticks(TURN);
  TSetPointEdit& edit = remote->Edit();
  edit.SetViewed(SET_POINT_TEMP);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.silentLoads << " " << c.silentReads);
    silentLoads = c.silentLoads;
    silentReads = c.silentReads;
    const int readsBefore = BlockReads();
    const int loadsBefore = Loads();
    edit.Begin(SET_POINT_TEMP);
    ASSERT_TRUE(TickUntil(
        [&] { return edit.Phase() != EDIT_LOADING && edit.Phase() != EDIT_READING; }, 20 * TURN));
    EXPECT_EQ(edit.Phase(), c.phase);
    Ticks(2 * TURN);
    EXPECT_EQ(BlockReads() - readsBefore, c.reads);
    EXPECT_EQ(Loads() - loadsBefore, 1);
    EXPECT_TRUE(remote->Live());
  }
}

// While the readings are not live an edit can be neither changed nor stored, and queues nothing;
// when they are live again the editor that is open loads anew (its load command the one command
// after the reconnect), one that is not open does not.
TEST_F(SaunaRemoteTest, AnOpenEditorLoadsAnewWhenTheLinkComesBack) {
  controller.regs[SaunaMap::REG_SET_TEMP] = 900;
  TSetPointEdit& edit = remote->Edit();
  TRequestSlots& slotTable = remote->Port().Slots();
  edit.SetViewed(SET_POINT_TEMP);
  edit.Begin(SET_POINT_TEMP);  // opened before the first reading
  EXPECT_EQ(edit.Phase(), EDIT_OFFLINE);
  EXPECT_EQ(slotTable.Count(), 5);
  StartPolling();
  ASSERT_TRUE(TickUntil([&] { return edit.ReadyFor(SET_POINT_TEMP); }));
  EXPECT_EQ(Loads(), 1);

  const auto answering = client->server;
  const auto dropLink = [&] {
    client->server = nullptr;
    return TickUntil([&] { return !remote->Live(); });
  };
  ASSERT_TRUE(dropLink());
  EXPECT_FALSE(edit.ReadyFor(SET_POINT_TEMP));
  EXPECT_FALSE(edit.Step(SET_POINT_TEMP, +1));
  EXPECT_FALSE(edit.Store(SET_POINT_TEMP));
  edit.Begin(SET_POINT_TEMP);  // opened again meanwhile
  EXPECT_EQ(slotTable.Count(), 5);
  Ticks(2 * TURN);
  controller.regs[SaunaMap::REG_SET_TEMP] = 850;  // changed at the controller meanwhile
  client->server = answering;
  ASSERT_TRUE(TickUntil([&] { return edit.ReadyFor(SET_POINT_TEMP); }));
  EXPECT_EQ(edit.Block().Value, 850);
  EXPECT_EQ(Loads(), 2);
  EXPECT_TRUE(edit.Store(SET_POINT_TEMP));

  // Left for another page: not loaded again.
  edit.SetViewed(SET_POINT_NONE);
  ASSERT_TRUE(dropLink());
  client->server = answering;
  ASSERT_TRUE(TickUntil([&] { return remote->Live(); }));
  Ticks(2 * TURN);
  EXPECT_EQ(Loads(), 2);
}

TEST_F(SaunaRemoteTest, TheHeatUpHearsEachReadingAndALostLink) {
  controller.regs[SaunaMap::REG_SET_TEMP] = 800;
  controller.regs[SaunaMap::REG_TEMP] = 200;
  controller.coils[SaunaMap::COIL_HEATER] = true;
  QSignalSpy changed(remote.get(), &TSaunaRemote::heatUpChanged);
  StartPolling();
  // The room warms by a degree a turn.
  for (int turn = 0; turn < 20; ++turn) {
    Ticks(TURN);
    controller.regs[SaunaMap::REG_TEMP] += 10;
  }
  const THeatUpSession& session = remote->HeatUp().Session();
  EXPECT_GE(session.Curve().size(), 15);
  EXPECT_TRUE(session.HeaterOn());
  EXPECT_GT(changed.count(), 0);

  // A stop tells the heat-up that no estimate holds now.
  const int before = changed.count();
  remote->RequestStop();
  ASSERT_TRUE(TickUntil([&] { return remote->LinkState() == LINK_STOPPED; }));
  EXPECT_GT(changed.count(), before);
  EXPECT_NE(session.Estimate().State, THeatEstimate::HEATING);
}
