// The connect flow on a fake port and a fake name lookup, with small controllers on loopback for
// the search: what each start reports and what it polls, the question among several
// controllers, and stops that leave nothing polling.
#include <gtest/gtest.h>

#include <QDir>
#include <QHostAddress>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "CandidateAddresses.h"
#include "ConnectFlow.h"
#include "FakeHostResolver.h"
#include "LinkFakes.h"
#include "LoopbackServers.h"
#include "SaunaRemote.h"
#include "WaitFor.h"

namespace {

using TKind = TLoopbackServer::TKind;

class ConnectFlowTest : public ::testing::Test {
 protected:
  ConnectFlowTest() {
    auto c = std::make_unique<FakeTcpClient>();
    auto t = std::make_unique<FakeTimer>();
    client = c.get();
    timer = t.get();
    remote =
        std::make_unique<TSaunaRemote>(std::make_unique<TModbusTcpPort>(std::move(c), std::move(t)),
                                       QDir(dir.path()).filePath(QStringLiteral("heatups.json")));
    resolver = std::make_shared<FakeHostResolver>();
    resolver->table.insert(
        QStringLiteral("sauna.lan"),
        {QHostAddress(QStringLiteral("::1")), QHostAddress(QStringLiteral("127.0.0.5"))});
    flow = std::make_unique<TConnectFlow>(*remote, LoopbackSubnetSource(), resolver);
    QObject::connect(flow.get(), &TConnectFlow::reported,
                     [this](TConnectReport what, const QString&) { reports.push_back(what); });
  }

  // Controllers (and a decoy) on 127.0.0.<host>, all on one port.
  void Serve(const std::vector<int>& controllers) {
    for (const int host : controllers) {
      servers.push_back(std::make_unique<TLoopbackServer>(TKind::Controller));
      ASSERT_TRUE(servers.back()->Listen(QStringLiteral("127.0.0.%1").arg(host), port));
      port = servers.back()->Port();
    }
    servers.push_back(std::make_unique<TLoopbackServer>(TKind::Garbage));
    ASSERT_TRUE(servers.back()->Listen(QStringLiteral("127.0.0.40"), port));
    port = servers.back()->Port();
  }

  // The port polls the address: polling on, and connected to it (by the first tick at the
  // latest).
  bool Polls(const QString& address) const {
    const std::string target = QStringLiteral("%1:%2").arg(address).arg(port).toStdString();
    const auto& connects = client->connects;
    return remote->Polling() && remote->Port().Host() == address &&
           std::find(connects.begin(), connects.end(), target) != connects.end();
  }
  bool SearchDone() const {
    return std::any_of(reports.begin(), reports.end(), [](TConnectReport r) {
      return r == CONNECT_FOUND || r == CONNECT_NOT_FOUND || r == CONNECT_CHOICE_NEEDED;
    });
  }
  bool TickUntil(const std::function<bool()>& pred, int ticks = 50) {
    for (int i = 0; i < ticks && !pred(); ++i)
      timer->Tick();
    return pred();
  }

  QTemporaryDir dir;
  FakeTcpClient* client = nullptr;
  FakeTimer* timer = nullptr;
  std::unique_ptr<TSaunaRemote> remote;
  std::shared_ptr<FakeHostResolver> resolver;
  std::unique_ptr<TConnectFlow> flow;
  std::vector<std::unique_ptr<TLoopbackServer>> servers;
  std::uint16_t port = 1502;
  std::vector<TConnectReport> reports;
};

}  // namespace

// Each start from idle: what it reports, in order, and what it polls in the end (empty: polling
// stays off).
TEST_F(ConnectFlowTest, EachStartReportsItsStepsAndPollsWhatItFound) {
  const struct {
    const char* name;
    QString address;
    bool search;
    std::vector<int> controllers;
    std::vector<TConnectReport> reports;
    QString polled;
    TConnectFlow::TPollWhen when = TConnectFlow::POLL_NOW;
  } cases[] = {
      {"dotted",
       QStringLiteral(" 127.0.0.010 "),
       false,
       {},
       {CONNECT_POLLING},
       QStringLiteral("127.0.0.10")},
      {"dotted at the first tick",
       QStringLiteral("127.0.0.10"),
       false,
       {},
       {CONNECT_POLLING_AT_FIRST_TICK},
       QStringLiteral("127.0.0.10"),
       TConnectFlow::POLL_AT_FIRST_TICK},
      {"name found",
       QStringLiteral("sauna.lan"),
       false,
       {},
       {CONNECT_LOOKING_UP, CONNECT_NAME_FOUND, CONNECT_POLLING},
       QStringLiteral("127.0.0.5")},
      {"name not found",
       QStringLiteral("nowhere.lan"),
       false,
       {},
       {CONNECT_LOOKING_UP, CONNECT_NAME_NOT_FOUND},
       QString()},
      {"search finds one",
       QString(),
       true,
       {9},
       {CONNECT_SEARCHING, CONNECT_FOUND, CONNECT_POLLING},
       QStringLiteral("127.0.0.9")},
      {"search finds none", QString(), true, {}, {CONNECT_SEARCHING, CONNECT_NOT_FOUND}, QString()},
      {"search finds two",
       QString(),
       true,
       {9, 20},
       {CONNECT_SEARCHING, CONNECT_CHOICE_NEEDED},
       QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    servers.clear();
    reports.clear();
    client->connects.clear();
    port = c.search ? 0 : 1502;
    if (c.search) Serve(c.controllers);
    ASSERT_EQ(flow->Start(c.address, port, c.search, c.when), PROBLEM_NONE);
    if (c.search) {
      ASSERT_TRUE(WaitFor([&] { return SearchDone(); }));
    }
    EXPECT_EQ(reports, c.reports);
    if (c.polled.isEmpty()) {
      EXPECT_FALSE(remote->Polling());
    } else {
      EXPECT_TRUE(TickUntil([&] { return Polls(c.polled); }, 20));
    }
    EXPECT_EQ(flow->Step(), c.reports.back() == CONNECT_CHOICE_NEEDED ? FLOW_CHOOSING : FLOW_IDLE);
    flow->Stop();  // polling off for the next case
    ASSERT_TRUE(TickUntil([&] { return !remote->Polling(); }));
  }
}

TEST_F(ConnectFlowTest, BadAddressOrPortIsRefusedAndNothingStarts) {
  EXPECT_EQ(flow->Start(QString(), 502, false), PROBLEM_NO_ADDRESS);
  EXPECT_EQ(flow->Start(QStringLiteral("1.2.3.400"), 0, false),
            PROBLEM_BAD_ADDRESS | PROBLEM_BAD_PORT);
  EXPECT_EQ(flow->Start(QString(), 70000, true), PROBLEM_BAD_PORT);
  EXPECT_EQ(reports, std::vector<TConnectReport>(3, CONNECT_REFUSED));
  EXPECT_FALSE(remote->Polling());
  EXPECT_TRUE(resolver->lookups.isEmpty());
}

// Several controllers: the front end's answer is polled and remembered, and the next search
// polls it at once while it answers.
TEST_F(ConnectFlowTest, TheChoiceAmongSeveralIsPolledAndKept) {
  port = 0;
  Serve({9, 20});
  flow->Start(QString(), port, true);
  ASSERT_TRUE(WaitFor([&] { return SearchDone(); }));
  ASSERT_EQ(flow->Found().size(), 2);
  EXPECT_FALSE(flow->ChooseController(QString()));
  EXPECT_TRUE(flow->ChooseController(flow->Found().at(1).address));
  EXPECT_TRUE(Polls(QStringLiteral("127.0.0.20")));
  EXPECT_EQ(flow->Chosen(), QStringLiteral("127.0.0.20"));
  EXPECT_FALSE(flow->ChooseController(QStringLiteral("127.0.0.9")));  // polling runs

  ASSERT_TRUE(flow->Stop());
  ASSERT_TRUE(TickUntil([&] { return !remote->Polling(); }));
  reports.clear();
  flow->Start(QString(), port, true);
  ASSERT_TRUE(WaitFor([&] { return SearchDone(); }));
  EXPECT_EQ(reports,
            (std::vector<TConnectReport>{CONNECT_SEARCHING, CONNECT_FOUND, CONNECT_POLLING}));
  EXPECT_TRUE(Polls(QStringLiteral("127.0.0.20")));
}

// A stop while the name is looked up or the network searched: the late answer polls nothing.
// The search is judged against one of its own run beside it from the same moment.
TEST_F(ConnectFlowTest, AStopDuringTheLookupOrTheSearchLeavesNothingPolling) {
  resolver->hold = true;
  flow->Start(QStringLiteral("sauna.lan"), port, false);
  EXPECT_TRUE(flow->Running());
  EXPECT_TRUE(flow->Stop());
  resolver->AnswerHeld();
  EXPECT_EQ(reports, (std::vector<TConnectReport>{CONNECT_LOOKING_UP, CONNECT_LOOKUP_STOPPED}));
  EXPECT_FALSE(remote->Polling());

  reports.clear();
  port = 0;
  Serve({9});
  TLinkSearch beside;
  bool besideDone = false;
  QObject::connect(&beside, &TLinkSearch::finished, [&] { besideDone = true; });
  flow->Start(QString(), port, true);
  beside.Start(LinkSearch::Candidates(LoopbackSubnetSource()->Subnets(), QString(), true), port);
  EXPECT_TRUE(flow->Stop());
  ASSERT_TRUE(WaitFor([&] { return besideDone; }));
  EXPECT_EQ(reports, (std::vector<TConnectReport>{CONNECT_SEARCHING, CONNECT_SEARCH_STOPPED}));
  EXPECT_FALSE(remote->Polling());
  EXPECT_TRUE(client->connects.empty());
}

// A start asked for while the port has yet to honour the stop before it is not lost: it waits
// for the stop and is carried out then; a second stop drops it.
TEST_F(ConnectFlowTest, AStartRightAfterAStopIsCarriedOutOnceTheStopIsDone) {
  flow->Start(QStringLiteral("127.0.0.7"), port, false);
  client->holdReads = true;  // a slow gateway: the request under way waits for its reply
  ASSERT_TRUE(TickUntil([&] { return bool(client->heldRead); }));
  ASSERT_TRUE(flow->Stop());
  EXPECT_FALSE(flow->Running());
  EXPECT_FALSE(flow->Stop());  // the stop is already asked for: a click now starts

  EXPECT_EQ(flow->Start(QStringLiteral("127.0.0.8"), port, false), PROBLEM_NONE);
  EXPECT_EQ(flow->Step(), FLOW_WAITING_FOR_STOP);
  EXPECT_TRUE(flow->Running());
  TickUntil([] { return false; }, 5);
  EXPECT_EQ(flow->Step(), FLOW_WAITING_FOR_STOP);
  client->holdReads = false;
  client->TimeOut();
  ASSERT_TRUE(TickUntil([&] { return flow->Step() == FLOW_IDLE; }));
  EXPECT_TRUE(Polls(QStringLiteral("127.0.0.8")));
  EXPECT_EQ(reports, (std::vector<TConnectReport>{CONNECT_POLLING, CONNECT_STOPPING,
                                                  CONNECT_WAITING_FOR_STOP, CONNECT_POLLING}));

  // Dropped: polling stays off.
  reports.clear();
  ASSERT_TRUE(flow->Stop());
  flow->Start(QStringLiteral("127.0.0.9"), port, false);
  ASSERT_TRUE(flow->Stop());
  ASSERT_TRUE(TickUntil([&] { return !remote->Polling(); }));
  TickUntil([] { return false; }, 5);
  EXPECT_FALSE(remote->Polling());
  EXPECT_EQ(reports, (std::vector<TConnectReport>{CONNECT_STOPPING, CONNECT_WAITING_FOR_STOP,
                                                  CONNECT_START_DROPPED}));
}
