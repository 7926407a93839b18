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

namespace {

// A request as the port sent it.
struct Request {
  int function, reg, countOrValue;
  bool operator==(const Request&) const = default;
};

class SaunaRemoteTest : public ::testing::Test {
 protected:
  SaunaRemoteTest() {
    auto c = std::make_unique<FakeTcpClient>();
    auto t = std::make_unique<FakeTimer>();
    client = c.get();
    timer = t.get();
    client->server = [this](const QByteArray& request) {
      const QByteArray answer = controller.Answer(request);
      if (static_cast<std::uint8_t>(request[7]) == 6 &&
          FakeController::Word(request, 8) == SaunaMap::REG_COMMAND)
        Command(FakeController::Word(request, 10));
      return std::vector<QByteArray>{answer};
    };
    remote = std::make_unique<TSaunaRemote>(
        std::make_unique<TNimbarPort>(std::move(c), std::move(t)),
        QDir(dir.path()).filePath(QStringLiteral("heatups.json")), [this] { return now; });
  }

  // The controller loads its edit block on the edit commands, once loadDelay block reads have
  // passed since (a controller that is slow to load).
  void Command(int command) {
    if (command == SaunaMap::CMD_EDIT_TEMP) {
      controller.regs[102] = loadDelay > 0 ? 0 : controller.regs[14];
      controller.regs[103] = 400;
      controller.regs[104] = 1100;
      controller.regs[107] = 10;
    }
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

  std::vector<Request> Sent() const {
    std::vector<Request> out;
    for (const QByteArray& r : client->written)
      out.push_back({static_cast<std::uint8_t>(r[7]), FakeController::Word(r, 8),
                     FakeController::Word(r, 10)});
    return out;
  }
  std::vector<Request> Writes() const {
    std::vector<Request> out;
    for (const Request& r : Sent())
      if (r.function == 6) out.push_back(r);
    return out;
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
  int loadDelay = 0;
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
  remote->SetLinkClock([this] { return now; });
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
  ASSERT_TRUE(TickUntil([&] { return !remote->Live(); }));
  EXPECT_FALSE(remote->Polling());
  EXPECT_EQ(spy.count(), 4);
}

TEST_F(SaunaRemoteTest, DeviceCommandsAreWritesOfTheirCodeToTheCommandRegister) {
  StartPolling();
  EXPECT_NE(remote->SendDeviceCommand(SaunaMap::CMD_LIGHT1), 0);
  EXPECT_NE(remote->SendHeatingType(), 0);
  Ticks(3 * TURN);
  const std::vector<Request> expected = {{6, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1},
                                         {6, SaunaMap::REG_COMMAND, SaunaMap::CMD_HEATING_TYPE}};
  EXPECT_EQ(Writes(), expected);

  // A full table takes no more and says so with slot 0.
  int taken = 0;
  while (remote->SendDeviceCommand(SaunaMap::CMD_VENT) != 0)
    ++taken;
  EXPECT_EQ(taken, TNimbarSockets::SLOT_COUNT - 5);
}

// A stop asked for right after a command went out lets its exchange end before the connection
// closes: the reply counts, nothing is reported failed, and the command is not sent again after
// the restart.
TEST_F(SaunaRemoteTest, AStopRightAfterASendLetsTheExchangeEnd) {
  QSignalSpy errors(remote.get(), &TSaunaRemote::portError);
  StartPolling();
  Ticks(TURN);
  int ended = 0;
  const int slot = remote->SendDeviceCommand(SaunaMap::CMD_LIGHT1);
  remote->Port().Sockets->SetOnSocketEnd(slot, [&ended](int) { ++ended; });
  ASSERT_TRUE(TickUntil([&] { return !Writes().empty(); }));

  EXPECT_TRUE(remote->RequestStop());
  EXPECT_TRUE(remote->LinkUp());  // until the exchange has ended
  ASSERT_TRUE(TickUntil([&] { return !remote->Polling(); }, 3));
  EXPECT_FALSE(remote->LinkUp());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(errors.count(), 0);

  StartPolling();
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

TEST_F(SaunaRemoteTest, TheBlockReadRepeatsUntilTheControllerHasLoadedTheSetPoint) {
  controller.regs[SaunaMap::REG_SET_TEMP] = 800;
  loadDelay = 1;
  StartPolling();
  Ticks(TURN);
  TSetPointEdit& edit = remote->Edit();
  edit.SetViewed(SET_POINT_TEMP);
  edit.Begin(SET_POINT_TEMP);
  ASSERT_TRUE(TickUntil([&] { return BlockReads() >= 3; }));
  // The controller loads the value late: the reads stop once it matches.
  controller.regs[102] = 800;
  Ticks(3 * TURN);
  const int reads = BlockReads();
  Ticks(3 * TURN);
  EXPECT_EQ(BlockReads(), reads);

  // With the editor closed a read that does not match is not repeated.
  controller.regs[SaunaMap::REG_SET_TEMP] = 850;
  Ticks(TURN);
  edit.Begin(SET_POINT_TEMP);
  edit.SetViewed(SET_POINT_NONE);
  Ticks(3 * TURN);
  const int closed = BlockReads();
  Ticks(3 * TURN);
  EXPECT_EQ(BlockReads(), closed);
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
