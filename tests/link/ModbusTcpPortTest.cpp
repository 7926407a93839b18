// The port's request cycle, tick by tick, on a fake timer and a scripted TCP client.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeController.h"
#include "LinkFakes.h"
#include "ModbusTcpPort.h"

namespace {

std::string Name(TPortStatus s) {
  static const char* names[] = {"STOP", "IDLE", "TRANS", "REC", "COMPLETE", "ERROR"};
  return names[s];
}

std::string Name(TPortError e) {
  static const char* names[] = {"NONE", "NOT_CONNECTED", "TIMEOUT", "TRANS", "REC", "ID"};
  return names[e];
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values)
    b.append(static_cast<char>(v));
  return b;
}

// A port on a fake timer and a fake client that answers from a fake controller; records what
// the port reports.
struct PortHarness {
  PortHarness() {
    auto c = std::make_unique<FakeTcpClient>();
    auto t = std::make_unique<FakeTimer>();
    client = c.get();
    timer = t.get();
    port = std::make_unique<TModbusTcpPort>(std::move(c), std::move(t));
    port->SetOnReport([this](TPortStatus s) { trace.push_back(Name(s)); });
    port->SetOnError(
        [this](TPortStatus s, TPortError e) { trace.push_back("E:" + Name(s) + "/" + Name(e)); });
    port->SetHost("127.0.0.1");
    port->SetTcpPort(1502);
    client->server = [this](const QByteArray& request) {
      return std::vector<QByteArray>{controller.Answer(request)};
    };
  }

  void AddStandingPolls() {
    auto& s = port->Slots();
    s.AddReadRegisters(1, 1, 15, SLOT_MODE_MULTI);
    s.AddReadRegisters(1, 40, 26, SLOT_MODE_MULTI);
    s.AddReadRegisters(1, 118, 2, SLOT_MODE_MULTI);
    s.AddReadRegisters(1, 100, 2, SLOT_MODE_MULTI);
    s.AddReadCoils(1, 0, 128, SLOT_MODE_MULTI);
  }

  // Runs n ticks; returns what each reported, events separated by blanks.
  std::vector<std::string> Ticks(int n) {
    std::vector<std::string> perTick;
    for (int i = 0; i < n; ++i) {
      trace.clear();
      timer->Tick();
      perTick.push_back(Joined());
    }
    trace.clear();
    return perTick;
  }

  // Sends a read of register 14 and leaves the port waiting for its reply, which the test
  // then delivers (or not) through the client. Returns what the two ticks reported.
  std::vector<std::string> SendHeldRead(TSlotMode mode) {
    client->connected = true;
    client->holdReads = true;
    client->server = nullptr;
    port->Slots().AddReadRegister(1, 14, mode);
    port->SetPolling(true);
    return Ticks(2);
  }

  std::string Joined() const {
    std::string s;
    for (const auto& e : trace)
      s += (s.empty() ? "" : " ") + e;
    return s;
  }

  FakeController controller;
  FakeTcpClient* client = nullptr;
  FakeTimer* timer = nullptr;
  std::unique_ptr<TModbusTcpPort> port;
  std::vector<std::string> trace;
};

class PortTest : public ::testing::Test, public PortHarness {};

using Trace = std::vector<std::string>;

}  // namespace

// Each request kind as the cycle sends it for its slot: the first request of a connection.
TEST(PortRequests, RequestFramesAndExpectedReplyLengths) {
  const struct {
    const char* name;
    std::function<void(TRequestSlots&)> add;
    QByteArray frame;
    int replySize;
  } cases[] = {
      {"read registers 1..15",
       [](TRequestSlots& t) { t.AddReadRegisters(1, 1, 15, SLOT_MODE_SINGLE); },
       Bytes({0, 1, 0, 0, 0, 6, 1, 3, 0, 1, 0, 0x0F}), 39},
      {"write 11 to register 2", [](TRequestSlots& t) { t.AddWriteRegister(1, 2, 11); },
       Bytes({0, 1, 0, 0, 0, 6, 1, 6, 0, 2, 0, 0x0B}), 12},
      {"read coils 0..127", [](TRequestSlots& t) { t.AddReadCoils(1, 0, 128, SLOT_MODE_SINGLE); },
       Bytes({0, 1, 0, 0, 0, 6, 1, 1, 0, 0, 0, 0x80}), 25},
      {"read 11 coils", [](TRequestSlots& t) { t.AddReadCoils(1, 3, 11, SLOT_MODE_SINGLE); },
       Bytes({0, 1, 0, 0, 0, 6, 1, 1, 0, 3, 0, 11}), 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortHarness h;
    h.client->connected = true;
    h.client->server = nullptr;
    c.add(h.port->Slots());
    h.port->SetPolling(true);
    EXPECT_EQ(h.Ticks(1), (Trace{"IDLE TRANS"}));
    ASSERT_EQ(h.client->written.size(), 1u);
    EXPECT_EQ(h.client->written[0].toHex(' '), c.frame.toHex(' '));
    EXPECT_EQ(h.port->ExpectedReplySize(), c.replySize);
  }
}

TEST_F(PortTest, FirstTicksAfterStartConnectThenServeEveryThirdTick) {
  AddStandingPolls();
  port->SetPolling(true);
  controller.regs[14] = 800;
  controller.regs[40] = 60;

  EXPECT_EQ(Ticks(6), (Trace{
                          "IDLE ERROR",  // before any connect: reported, and no slot is taken
                          "E:ERROR/NOT_CONNECTED ERROR TRANS",  // connect, report, slot 1 sent
                          "REC",
                          "COMPLETE",
                          "TRANS",  // slot 1 stored and closed, slot 2 sent
                          "REC",
                      }));
  EXPECT_EQ(client->connects, (std::vector<std::string>{"127.0.0.1:1502"}));
  EXPECT_EQ(port->Image().ReadTableREG(14), 800);
  EXPECT_EQ(port->Image().ReadTableREG(40), 0);  // slot 2's reply is stored on the next tick
  EXPECT_EQ(port->Slots().GetStatus(1), SLOT_STATUS_WAIT);
  EXPECT_EQ(port->Slots().GetStatus(2), SLOT_STATUS_COMPLETE);
  ASSERT_EQ(client->written.size(), 2u);
  EXPECT_EQ(client->written[0].toHex(' '), "00 01 00 00 00 06 01 03 00 01 00 0f");
  EXPECT_EQ(client->written[1].toHex(' '), "00 02 00 00 00 06 01 03 00 28 00 1a");
}

TEST_F(PortTest, WhileTheLinkIsDownEveryTickReportsOneErrorAndReconnectsEveryTenth) {
  AddStandingPolls();
  client->connectOk = false;
  port->SetPolling(true);
  const Trace ticks = Ticks(22);
  for (int i = 1; i < 22; ++i)
    EXPECT_EQ(ticks[i], "E:ERROR/NOT_CONNECTED ERROR ERROR") << i;
  EXPECT_EQ(client->connects.size(), 3u);  // ticks 2, 12 and 22
  EXPECT_EQ(port->Slots().Count(), 5);     // standing slots are never dropped
}

TEST_F(PortTest, StopIsHonouredAtTheEndOfTheRequestAndRestartBeginsANewTurn) {
  AddStandingPolls();
  client->connected = true;
  controller.regs[14] = 800;
  port->SetPolling(true);
  EXPECT_EQ(Ticks(1), (Trace{"IDLE TRANS"}));

  port->RequestStop();
  EXPECT_EQ(Ticks(4), (Trace{"REC", "COMPLETE", "", "STOP"}));
  EXPECT_EQ(port->Image().ReadTableREG(14), 800);  // stored before the stop took effect
  EXPECT_FALSE(port->Polling());
  EXPECT_FALSE(port->StopRequested());
  EXPECT_FALSE(client->connected);  // the honoured stop closed the connection
  EXPECT_EQ(Ticks(2), (Trace{"STOP", "STOP"}));

  // The start button connects and switches polling on.
  port->Connect();
  port->SetPolling(true);
  EXPECT_EQ(Ticks(1), (Trace{"TRANS"}));
  EXPECT_EQ(port->Slots().ActiveSlot(), 1);  // slot 1 is not closed twice: it is run anew
}

// The supervision counts the ticks while polling, up to the stop, and none while polling is off:
// stopped at count 2 (9, 10 -> 0, 1, 2), a restart without a connect leaves the reconnect to the
// supervision, which tries on the eighth tick (count 10).
TEST_F(PortTest, SupervisionCountsOnlyTheTicksWhilePolling) {
  AddStandingPolls();
  client->connected = true;
  port->SetPolling(true);
  EXPECT_EQ(Ticks(1), (Trace{"IDLE TRANS"}));
  port->RequestStop();
  EXPECT_EQ(Ticks(4), (Trace{"REC", "COMPLETE", "", "STOP"}));
  EXPECT_EQ(Ticks(3), (Trace{"STOP", "STOP", "STOP"}));
  ASSERT_FALSE(client->connected);

  client->connects.clear();
  port->SetPolling(true);
  Ticks(7);
  EXPECT_TRUE(client->connects.empty());
  Ticks(1);
  EXPECT_EQ(client->connects.size(), 1u);
}

// A stop asked for while supervision falls due: no reconnect before the stop is honoured, the
// honoured stop closes the connection, and nothing reconnects while polling is off.
TEST_F(PortTest, NoConnectionIsLeftOpenOnceAStopIsAskedFor) {
  const struct {
    const char* name;
    bool connectedAtStop;
  } cases[] = {{"link up at the stop", true}, {"link down at the stop", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortHarness h;
    h.AddStandingPolls();
    h.client->connected = true;
    h.port->SetPolling(true);
    EXPECT_EQ(h.Ticks(1), (Trace{"IDLE TRANS"}));  // supervision at 9: due on the next tick
    h.port->RequestStop();
    h.client->connected = c.connectedAtStop;
    h.Ticks(3);
    EXPECT_FALSE(h.port->Polling());
    EXPECT_FALSE(h.client->connected);
    EXPECT_EQ(h.Ticks(25), Trace(25, "STOP"));
    EXPECT_TRUE(h.client->connects.empty());
    EXPECT_FALSE(h.client->connected);
  }
}

// The slot that was active at the honoured stop was closed then; a restart goes on with the
// next slot and leaves alone whatever has taken the freed number while polling was off.
TEST_F(PortTest, RestartDoesNotCloseOrCompleteTheSlotActiveAtTheStopAgain) {
  const struct {
    const char* name;
    bool replyArrives;  // else the stop button's disconnect ends the read
    int stoppedTicks;   // ticks with polling off before the restart
  } cases[] = {{"replied, restarted at once", true, 0},
               {"replied, restarted later", true, 2},
               {"cut off, restarted at once", false, 0},
               {"cut off, restarted later", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortHarness h;
    int ended = 0;
    h.client->connected = true;
    const auto server = h.client->server;
    if (!c.replyArrives) {
      h.client->holdReads = true;
      h.client->server = nullptr;
    }
    const int first = h.port->Slots().AddWriteRegister(1, 2, 110);
    h.port->Slots().SetOnSlotEnd(first, [&](int) { ++ended; });
    h.port->SetPolling(true);
    EXPECT_EQ(h.Ticks(1), (Trace{"IDLE TRANS"}));
    h.port->RequestStop();
    if (c.replyArrives) {
      EXPECT_EQ(h.Ticks(3), (Trace{"REC", "COMPLETE", ""}));
    } else {
      h.Ticks(1);  // the read waits
      h.client->Disconnect();
      h.client->RunDeferred();
      EXPECT_EQ(h.Ticks(1), (Trace{"E:ERROR/NOT_CONNECTED ERROR"}));
    }
    EXPECT_FALSE(h.port->Polling());
    EXPECT_EQ(h.port->Slots().Count(), 0);
    h.Ticks(c.stoppedTicks);

    // Two commands while polling is off; the first takes the freed slot 1.
    h.client->holdReads = false;
    h.client->server = server;
    EXPECT_EQ(h.port->Slots().AddWriteRegister(1, 2, 111), 1);
    EXPECT_EQ(h.port->Slots().AddWriteRegister(1, 2, 112), 2);
    h.port->Connect();
    h.port->SetPolling(true);
    h.client->written.clear();
    h.trace.clear();
    const Trace ticks = h.Ticks(7);
    EXPECT_EQ(ticks[0], "TRANS");  // a new turn from slot 1; nothing reported again
    EXPECT_EQ(h.controller.writes, (c.replyArrives ? 1 : 0) + 2);
    ASSERT_EQ(h.client->written.size(), 2u);
    EXPECT_EQ(h.client->written[0].right(2).toHex(), "006f");  // 111, queued first
    EXPECT_EQ(h.client->written[1].right(2).toHex(), "0070");  // 112
    EXPECT_EQ(ended, c.replyArrives ? 1 : 0);
    EXPECT_EQ(h.port->Slots().Count(), 0);
  }
}

TEST_F(PortTest, RepliesAreStoredByTheSlotsRequest) {
  client->connected = true;
  controller.regs[39] = 1;
  controller.regs[66] = 1;
  controller.regs[41] = 0xFFFF;
  controller.coils[8] = true;
  controller.coils[127] = true;
  controller.coils[12] = true;
  port->Image().WriteTableBIT(128, true);
  port->Image().WriteTableREG(2, 1234);

  auto& s = port->Slots();
  s.AddReadRegisters(1, 40, 26, SLOT_MODE_SINGLE);
  s.AddReadCoils(1, 0, 128, SLOT_MODE_SINGLE);
  s.AddWriteRegister(1, 2, 111);
  s.AddReadCoils(1, 0, 12, SLOT_MODE_SINGLE);  // coil 12 lies past the block
  port->SetPolling(true);
  Ticks(13);

  EXPECT_EQ(port->Image().ReadTableREG(41), 65535);
  EXPECT_EQ(port->Image().ReadTableREG(39), 0);
  EXPECT_EQ(port->Image().ReadTableREG(66), 0);
  EXPECT_TRUE(port->Image().ReadTableBIT(8));
  EXPECT_TRUE(port->Image().ReadTableBIT(127));
  EXPECT_TRUE(port->Image().ReadTableBIT(128));    // outside the block: kept
  EXPECT_TRUE(port->Image().ReadTableBIT(12));     // stored by the 128-coil read only
  EXPECT_EQ(port->Image().ReadTableREG(2), 1234);  // a write stores nothing in the image
  EXPECT_EQ(controller.writes, 1);
  EXPECT_EQ(s.Count(), 0);
}

// Every way a reply can go wrong, on a one-shot read of registers 14 and 15.
TEST_F(PortTest, RepliesAreCheckedBeforeTheyAreStored) {
  const auto with = [](QByteArray frame, int index, int value) {
    frame[index] = static_cast<char>(value);
    return frame;
  };
  struct Case {
    const char* name;
    std::function<std::vector<QByteArray>(const QByteArray& good, const QByteArray& request)> reply;
    TPortError expected;
  };
  const Case cases[] = {
      {"whole", [](auto& good, auto&) { return std::vector{good}; }, ERR_NONE},
      {"split in the header",
       [](auto& good, auto&) {
         return std::vector{good.left(4), good.mid(4)};
       },
       ERR_NONE},
      {"split in three",
       [](auto& good, auto&) {
         return std::vector{good.left(8), good.mid(8, 3), good.mid(11)};
       },
       ERR_NONE},
      {"identifier never sent, then the reply",
       [&](auto& good, auto&) { return std::vector{with(good, 1, 0x7F) + good}; }, ERR_ID},
      {"identifier never sent, header only",
       [&](auto& good, auto&) { return std::vector{with(good, 1, 0x7F).left(6)}; }, ERR_ID},
      {"no reply", [](auto&, auto&) { return std::vector<QByteArray>{}; }, ERR_TIMEOUT},
      {"part of a reply", [](auto& good, auto&) { return std::vector{good.left(10)}; },
       ERR_TIMEOUT},
      {"exception",
       [](auto&, auto& request) {
         return std::vector{request.left(4) + Bytes({0, 3, 1, 0x83, 0x02})};
       },
       ERR_REC},
      {"byte count", [&](auto& good, auto&) { return std::vector{with(good, 8, 2)}; }, ERR_REC},
      {"fewer registers",
       [](auto&, auto& request) {
         return std::vector{request.left(4) + Bytes({0, 5, 1, 3, 2, 0, 1})};
       },
       ERR_REC},
      {"unit", [&](auto& good, auto&) { return std::vector{with(good, 6, 2)}; }, ERR_REC},
      {"protocol", [&](auto& good, auto&) { return std::vector{with(good, 3, 1)}; }, ERR_REC},
      {"function", [&](auto& good, auto&) { return std::vector{with(good, 7, 4)}; }, ERR_REC},
      {"length field", [&](auto& good, auto&) { return std::vector{with(good, 5, 1)}; }, ERR_REC},
      {"length field 50 too long, header only",
       [&](auto& good, auto&) { return std::vector{with(good, 5, good[5] + 50).left(6)}; },
       ERR_REC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortHarness h;
    h.controller.regs[14] = 800;
    h.controller.regs[15] = 215;
    h.client->connected = true;
    h.client->server = [&](const QByteArray& request) {
      return c.reply(h.controller.Answer(request), request);
    };
    h.port->Image().WriteTableREG(14, 777);
    h.port->Slots().AddReadRegisters(1, 14, 2, SLOT_MODE_SINGLE);
    h.port->SetPolling(true);
    const Trace ticks = h.Ticks(3);

    if (c.expected == ERR_NONE) {
      EXPECT_EQ(ticks, (Trace{"IDLE TRANS", "REC", "COMPLETE"}));
      EXPECT_EQ(h.Ticks(1), (Trace{""}));  // stored; nothing left to serve
      EXPECT_EQ(h.port->Image().ReadTableREG(14), 800);
      EXPECT_EQ(h.port->Image().ReadTableREG(15), 215);
      EXPECT_EQ(h.client->discards, 0);
    } else {
      EXPECT_EQ(h.port->Image().ReadTableREG(14), 777);
      // Reported at the end-of-request step, like every failed request; the slot is dropped.
      EXPECT_EQ(ticks, (Trace{"IDLE TRANS", "ERROR", "E:ERROR/" + Name(c.expected) + " ERROR"}));
      EXPECT_EQ(h.client->discards, 1);
    }
    EXPECT_EQ(h.port->Slots().Count(), 0);
    EXPECT_TRUE(h.timer->enabled);
  }
}

TEST_F(PortTest, WriteEchoMustMatchTheRequest) {
  client->connected = true;
  client->server = [this](const QByteArray& request) {
    QByteArray echo = controller.Answer(request);
    echo[11] = 12;  // the value written back differs
    return std::vector{echo};
  };
  port->Slots().AddWriteRegister(1, 2, 11);
  port->SetPolling(true);
  EXPECT_EQ(Ticks(3), (Trace{"IDLE TRANS", "ERROR", "E:ERROR/REC ERROR"}));
}

TEST_F(PortTest, PeerClosingMidReplyIsAReceiveError) {
  SendHeldRead(SLOT_MODE_SINGLE);
  client->Deliver(controller.Answer(client->written[0]).left(5));
  client->PeerClose();
  EXPECT_EQ(Joined(), "ERROR");
  EXPECT_EQ(Ticks(1), (Trace{"E:ERROR/REC ERROR"}));
}

TEST_F(PortTest, TransactionIdentifierWrapsAt16Bits) {
  client->connected = true;
  port->Slots().AddReadRegister(1, 14, SLOT_MODE_MULTI);
  port->SetPolling(true);
  // Identifiers 1..65535 first, a request every third tick.
  while (client->written.size() < 65535u && timer->Tick()) {
  }
  ASSERT_EQ(client->written.size(), 65535u);
  EXPECT_EQ(client->written.back().left(2).toHex(), "ffff");
  client->written.clear();
  controller.regs[14] = 805;
  EXPECT_EQ(Ticks(6), (Trace{"REC", "COMPLETE", "TRANS", "REC", "COMPLETE", "TRANS"}));
  ASSERT_EQ(client->written.size(), 2u);
  EXPECT_EQ(client->written[0].left(2).toHex(), "0000");
  EXPECT_EQ(client->written[1].left(2).toHex(), "0001");
  EXPECT_EQ(port->Image().ReadTableREG(14), 805);  // the reply to request 0 was taken
}

// A start while a reply waits for its end of request (the restart sets the request's and the
// reply's identifiers alike): the reply is stored, and the next request carries 1.
TEST_F(PortTest, RestartBeforeTheEndOfRequestKeepsTheReplyAndCountsFromOne) {
  client->connected = true;
  controller.regs[14] = 805;
  port->Slots().AddReadRegister(1, 14, SLOT_MODE_MULTI);
  port->SetPolling(true);
  Ticks(6);  // requests 1 and 2 sent; the reply to 2 is read and accepted
  port->RestartTransactionIds();
  EXPECT_EQ(Ticks(1), (Trace{"TRANS"}));
  ASSERT_EQ(client->written.size(), 3u);
  EXPECT_EQ(client->written[1].left(2).toHex(), "0002");
  EXPECT_EQ(client->written[2].left(2).toHex(), "0001");
  EXPECT_EQ(port->Image().ReadTableREG(14), 805);
  EXPECT_EQ(client->discards, 0);
}

TEST(PortConnect, ConnectNeedsAHostAndAPortFrom1To65535) {
  const struct {
    const char* host;
    int port;
    bool attempted;
  } cases[] = {{"127.0.0.1", 1502, true}, {"127.0.0.1", 65535, true},  {"127.0.0.1", 0, false},
               {"127.0.0.1", -1, false},  {"127.0.0.1", 65536, false}, {"127.0.0.1", 70000, false},
               {"", 502, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
    PortHarness h;
    h.port->SetHost(c.host);
    h.port->SetTcpPort(c.port);
    h.port->Connect();
    EXPECT_EQ(h.client->connects.size(), c.attempted ? 1u : 0u);
    EXPECT_EQ(h.port->ErrorCode(), c.attempted ? ERR_NONE : ERR_NOT_CONNECTED);
  }
}

TEST_F(PortTest, ABlockThatCannotFitIsNeverSent) {
  const struct {
    bool coils;
    int first;
    int count;
  } cases[] = {{false, 100, 46},    {false, 100, INT_MAX}, {false, INT_MAX, 1},
               {false, 0, INT_MIN}, {true, 100, INT_MAX},  {true, INT_MAX, 8},
               {true, 0, 729},      {true, 250, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coils << " " << c.first << " " << c.count);
    PortHarness h;
    h.client->connected = true;
    if (c.coils) {
      h.port->Slots().AddReadCoils(1, c.first, c.count, SLOT_MODE_SINGLE);
    } else {
      h.port->Slots().AddReadRegisters(1, c.first, c.count, SLOT_MODE_SINGLE);
    }
    h.port->SetPolling(true);
    EXPECT_EQ(h.Ticks(2), (Trace{"IDLE ERROR", "E:ERROR/TRANS ERROR"}));
    EXPECT_TRUE(h.client->written.empty());
  }
}

TEST_F(PortTest, LateRepliesAreSkippedAndAnUnknownIdentifierEndsTheReadAtOnce) {
  SendHeldRead(SLOT_MODE_MULTI);
  client->TimeOut();  // request 1 gets no answer in time
  EXPECT_EQ(Ticks(2), (Trace{"E:ERROR/TIMEOUT ERROR TRANS", ""}));

  // Request 1's late answer comes in front of request 2's: skipped, and 2's is taken.
  controller.regs[14] = 801;
  const QByteArray late = controller.Answer(client->written[0]);
  controller.regs[14] = 802;
  client->Deliver(late + controller.Answer(client->written[1]));
  EXPECT_EQ(Joined(), "REC");
  EXPECT_EQ(Ticks(3), (Trace{"COMPLETE", "TRANS", ""}));
  EXPECT_EQ(port->Image().ReadTableREG(14), 802);

  // An identifier this connection never sent: no reply of ours, whatever follows.
  QByteArray stranger = controller.Answer(client->written[2]);
  stranger[0] = 0x12;
  trace.clear();
  client->Deliver(stranger.left(6));
  EXPECT_EQ(Joined(), "ERROR");
  EXPECT_EQ(Ticks(1), (Trace{"E:ERROR/ID ERROR TRANS"}));
  EXPECT_EQ(client->written.back().left(2).toHex(), "0001");  // the counter restarted
}

TEST_F(PortTest, ThreeTimeOutsInARowCloseTheConnectionAndSupervisionReconnects) {
  client->connected = true;
  int requests = 0;
  client->server = [&](const QByteArray& request) {
    // Only the third request is answered: the time-outs must come in a row.
    return ++requests == 3 ? std::vector{controller.Answer(request)} : std::vector<QByteArray>{};
  };
  port->Slots().AddReadRegister(1, 14, SLOT_MODE_MULTI);
  port->SetPolling(true);
  std::vector<bool> up;
  for (int i = 0; i < 13; ++i) {
    timer->Tick();
    up.push_back(client->connected);
  }
  // Time-outs at ticks 2 and 4, the answer at 6, time-outs at 9, 11 and 13.
  std::vector<bool> expected(13, true);
  expected[12] = false;
  EXPECT_EQ(up, expected);
  EXPECT_TRUE(client->connects.empty());

  EXPECT_EQ(Ticks(9).back(), "E:ERROR/NOT_CONNECTED ERROR TRANS");  // tick 22: reconnected
  EXPECT_EQ(client->connects.size(), 1u);
  EXPECT_TRUE(client->connected);
}

// ---- waiting for the network without blocking ------------------------------------------------

TEST_F(PortTest, ATickWaitsForTheReplyWithTheTimerStopped) {
  EXPECT_EQ(SendHeldRead(SLOT_MODE_MULTI), (Trace{"IDLE TRANS", ""}));
  EXPECT_TRUE(port->TickSuspended());
  EXPECT_FALSE(timer->enabled);
  EXPECT_EQ(client->readTimeouts, (std::vector<int>{1000}));

  // Meanwhile the window may enqueue requests; the cycle is not re-entered.
  EXPECT_EQ(port->Slots().AddWriteRegister(1, 2, 111), 2);

  const QByteArray reply = controller.Answer(client->written[0]);
  client->Deliver(reply.left(5));  // the rest arrives later
  EXPECT_TRUE(port->TickSuspended());
  EXPECT_EQ(Joined(), "");
  client->Deliver(reply.mid(5));
  EXPECT_EQ(Joined(), "REC");
  EXPECT_FALSE(port->TickSuspended());
  EXPECT_TRUE(timer->enabled);
  EXPECT_EQ(timer->interval, 100);
  EXPECT_EQ(port->Slots().GetStatus(1), SLOT_STATUS_COMPLETE);
  trace.clear();
  EXPECT_EQ(Ticks(2), (Trace{"COMPLETE", "TRANS"}));
  EXPECT_EQ(port->Slots().ActiveSlot(), 2);
}

TEST_F(PortTest, TimeOutWhileWaitingIsReportedAtTheEndOfRequest) {
  SendHeldRead(SLOT_MODE_SINGLE);
  client->TimeOut();
  EXPECT_EQ(Joined(), "ERROR");
  EXPECT_EQ(Ticks(1), (Trace{"E:ERROR/TIMEOUT ERROR"}));
}

TEST_F(PortTest, DisconnectWhileWaitingEndsTheReadAsNotConnected) {
  SendHeldRead(SLOT_MODE_MULTI);
  client->Disconnect();  // the stop button
  port->RequestStop();
  client->RunDeferred();
  EXPECT_EQ(Joined(), "ERROR");
  EXPECT_EQ(Ticks(2), (Trace{"E:ERROR/NOT_CONNECTED ERROR", "STOP"}));
}

TEST_F(PortTest, SupervisionConnectSuspendsTheTickUntilItCompletes) {
  AddStandingPolls();
  client->holdConnect = true;
  port->SetPolling(true);
  EXPECT_EQ(Ticks(2), (Trace{"IDLE ERROR", ""}));
  EXPECT_TRUE(port->TickSuspended());
  EXPECT_FALSE(timer->Tick());

  client->CompleteConnect(true);
  EXPECT_EQ(Joined(), "E:ERROR/NOT_CONNECTED ERROR TRANS");
  EXPECT_TRUE(timer->enabled);
}

TEST_F(PortTest, AConnectStartedBetweenTicksIsAwaitedSoQueuedRequestsAreNotLost) {
  client->holdConnect = true;
  port->Slots().AddWriteRegister(1, 2, 110);
  // The start button: connect, then switch polling on.
  port->Connect();
  port->SetPolling(true);
  EXPECT_EQ(Ticks(1), (Trace{""}));
  EXPECT_FALSE(timer->enabled);

  client->CompleteConnect(true);
  EXPECT_EQ(Joined(), "IDLE TRANS");
  ASSERT_EQ(client->written.size(), 1u);
  EXPECT_EQ(client->written[0].toHex(' '), "00 01 00 00 00 06 01 06 00 02 00 6e");
}

TEST_F(PortTest, DestroyingThePortWhileATickWaitsIsSafe) {
  SendHeldRead(SLOT_MODE_MULTI);
  ASSERT_TRUE(port->TickSuspended());
  port.reset();  // the fake's held callback goes with it, never called
  SUCCEED();
}

// ---- one-shot requests across stops; gateways that close after every reply ------------------

namespace {

// The writes that went out, in order: the value for a write to register 102, "save" for the
// store command, "reg:=value" for any other.
std::vector<std::string> WritesSent(const FakeTcpClient& client) {
  std::vector<std::string> out;
  for (const QByteArray& r : client.written) {
    if (r[7] != 6) continue;
    const int reg = FakeController::Word(r, 8);
    const int value = FakeController::Word(r, 10);
    if (reg == SaunaMap::REG_EDIT_VALUE) {
      out.push_back(std::to_string(value));
    } else if (reg == SaunaMap::REG_COMMAND && value == SaunaMap::CMD_STORE_TEMP) {
      out.push_back("save");
    } else {
      out.push_back(std::to_string(reg) + ":=" + std::to_string(value));
    }
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

}  // namespace

// Requests queued before, during and after stops (one right after a send, whose reply then still
// counts) leave in the order they were queued, each exactly once. Steps: "qN" queues the value N
// for register 102, "save" the store command; "start" starts polling as the start button does;
// "sentN" ticks until N is on the wire; "stop" asks for a stop and ticks until it is honoured,
// "ask-stop" only asks.
TEST(PortOrder, OneShotRequestsLeaveInTheOrderQueuedAcrossStops) {
  const struct {
    const char* name;
    const char* steps;
    const char* wire;
    int setTemp;  // the controller's set temperature at the end; 0: not checked
  } cases[] = {
      {"queued while stopped after a stop right after a send", "q1 q2 q3 start sent1 stop q4 start",
       "1 2 3 4", 0},
      {"stopped before anything went out", "q1 q2 start stop q3 start", "1 2 3", 0},
      {"two stops", "q1 q2 q3 start sent1 stop q4 start sent2 stop q5 start", "1 2 3 4 5", 0},
      {"queued while a stop is pending", "q1 q2 start sent1 ask-stop q3 stop q4 start", "1 2 3 4",
       0},
      {"two saves", "q1 q915 save start sent1 stop q925 save start", "1 915 save 925 save", 925},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortHarness h;
    h.AddStandingPolls();
    h.client->server = [&h](const QByteArray& request) {
      const QByteArray answer = h.controller.Answer(request);
      if (request[7] == 6 && FakeController::Word(request, 8) == SaunaMap::REG_COMMAND &&
          FakeController::Word(request, 10) == SaunaMap::CMD_STORE_TEMP)
        h.controller.regs[SaunaMap::REG_SET_TEMP] = h.controller.regs[SaunaMap::REG_EDIT_VALUE];
      return std::vector<QByteArray>{answer};
    };
    const auto tickUntil = [&h](const std::function<bool()>& done) {
      for (int i = 0; i < 200 && !done(); ++i)
        h.timer->Tick();
      return done();
    };
    for (const std::string& step : Words(c.steps)) {
      if (step == "start") {
        h.port->Connect();
        h.port->SetPolling(true);
      } else if (step == "stop" || step == "ask-stop") {
        h.port->RequestStop();
        if (step == "stop") {
          ASSERT_TRUE(tickUntil([&] { return !h.port->Polling(); }));
        }
      } else if (step == "save") {
        h.port->Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_STORE_TEMP);
      } else if (step[0] == 'q') {
        h.port->Slots().AddWriteRegister(1, SaunaMap::REG_EDIT_VALUE, std::stoi(step.substr(1)));
      } else {
        const std::string value = step.substr(4);
        ASSERT_TRUE(tickUntil([&] {
          const auto sent = WritesSent(*h.client);
          return std::find(sent.begin(), sent.end(), value) != sent.end();
        })) << step;
      }
    }
    ASSERT_TRUE(tickUntil([&] { return h.port->Slots().Count() == 5; }));
    h.Ticks(20);
    EXPECT_EQ(WritesSent(*h.client), Words(c.wire));
    if (c.setTemp != 0) {
      EXPECT_EQ(h.controller.regs[SaunaMap::REG_SET_TEMP], c.setTemp);
    }
  }
}

// A gateway that closes the connection right after each reply: every reply counts, the next
// request connects anew first, and no request is lost or doubled.
TEST_F(PortTest, AGatewayThatClosesAfterEveryReplyLosesNothing) {
  AddStandingPolls();
  controller.regs[14] = 800;
  controller.regs[100] = 50;
  controller.coils[42] = true;
  client->server = [this](const QByteArray& request) {
    client->connected = false;  // right after the reply has gone
    return std::vector<QByteArray>{controller.Answer(request)};
  };
  port->Connect();
  port->SetPolling(true);
  Trace ticks;
  int linkDown = 0;  // ticks after the first reply that found the link not working
  for (int tick = 1; tick <= 70; ++tick) {
    if (tick == 10) {
      port->Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1);
      port->Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_AROMA);
    }
    if (tick == 40) port->Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_VENT);
    ticks.push_back(Ticks(1).front());
    if (tick > 2 && !port->LinkUp()) ++linkDown;
  }

  for (const std::string& t : ticks)
    EXPECT_EQ(t.find("E:"), std::string::npos) << t;
  EXPECT_EQ(linkDown, 0);
  EXPECT_EQ(port->Image().ReadTableREG(14), 800);
  EXPECT_EQ(port->Image().ReadTableREG(100), 50);
  EXPECT_TRUE(port->Image().ReadTableBIT(42));
  EXPECT_EQ(WritesSent(*client), (std::vector<std::string>{"2:=111", "2:=115", "2:=116"}));
  EXPECT_EQ(client->connects.size(), client->written.size());  // a connection per request
  EXPECT_EQ(port->Slots().Count(), 5);
}

// When the connect made for the next request fails, that request stays waiting, the error is
// reported on every tick as before, and only the supervision connects again, every 10 ticks.
TEST_F(PortTest, WhenTheReconnectFailsTheRequestWaitsForTheSupervision) {
  AddStandingPolls();
  client->server = [this](const QByteArray& request) {
    client->connected = false;
    return std::vector<QByteArray>{controller.Answer(request)};
  };
  port->Connect();
  port->SetPolling(true);
  EXPECT_EQ(Ticks(1), (Trace{"IDLE TRANS"}));
  client->connectOk = false;
  port->Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1);

  std::vector<int> attempts;  // the ticks that tried to connect
  Trace ticks;
  for (int tick = 2; tick <= 40; ++tick) {
    const std::size_t before = client->connects.size();
    ticks.push_back(Ticks(1).front());
    if (client->connects.size() > before) attempts.push_back(tick);
  }
  EXPECT_EQ(ticks[0], "REC");  // slot 1's reply, read after the gateway closed
  EXPECT_EQ(ticks[1], "COMPLETE");
  for (std::size_t i = 3; i < ticks.size(); ++i)
    EXPECT_EQ(ticks[i], "E:ERROR/NOT_CONNECTED ERROR ERROR") << i;
  ASSERT_GE(attempts.size(), 3u);
  for (std::size_t i = 1; i < attempts.size(); ++i)
    EXPECT_GE(attempts[i] - attempts[i - 1], TModbusTcpPort::CONN_CHECK_TICKS);
  EXPECT_EQ(client->written.size(), 1u);
  EXPECT_EQ(port->Slots().Count(), 6);  // nothing used up

  client->connectOk = true;
  Ticks(TModbusTcpPort::CONN_CHECK_TICKS + 6 * 4 * 3);
  EXPECT_EQ(WritesSent(*client), (std::vector<std::string>{"2:=111"}));
  EXPECT_EQ(port->Slots().Count(), 5);
}
