// The link search: the check of the probe's answer, and whole searches of 127.0.0.0/24 against
// servers on loopback addresses.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>

#include "CandidateAddresses.h"
#include "LinkSearch.h"
#include "LoopbackServers.h"
#include "WaitFor.h"

namespace {

const QList<TSubnetEntry> kLoopback = {{QStringLiteral("lo"), 0x7F000001u, 8, true}};

}  // namespace

// The request is compared byte for byte, and each rejected reply differs from the accepted K52 one
// only in what its name says.
TEST(LinkSearchProbe, AcceptsOnlyAWellFormedReplyNamingAKnownController) {
  EXPECT_EQ(TLinkSearch::ProbeRequest(), QByteArray::fromHex("000100000006010300640002"));
  const struct {
    const char* name;
    const char* hex;
    bool accepted;
  } cases[] = {
      {"K52, firmware 2.55", "00010000000701030400320255", true},
      {"KR46", "00010000000701030400460100", true},
      {"unknown type 99", "00010000000701030400630255", false},
      {"type 0", "00010000000701030400000000", false},
      {"another transaction", "00020000000701030400320255", false},
      {"another unit", "00010000000702030400320255", false},
      {"protocol id not 0", "00010001000701030400320255", false},
      {"byte count wrong", "00010000000701030200320255", false},
      {"one register only", "000100000005010302 0032", false},
      {"exception", "000100000003018302", false},
      {"write echo", "000100000006010600640002", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Outputs start at -1; the table checks only the verdict, not what a rejected reply leaves in
    // them.
    int type = -1;
    int firmware = -1;
    EXPECT_EQ(TLinkSearch::AcceptReply(QByteArray::fromHex(c.hex), type, firmware), c.accepted);
  }
  // A second call on the accepted reply checks what it yields: type 50 and the firmware word kept
  // raw as 0x255.
  int type = 0;
  int firmware = 0;
  ASSERT_TRUE(
      TLinkSearch::AcceptReply(QByteArray::fromHex("00010000000701030400320255"), type, firmware));
  EXPECT_EQ(type, 50);
  EXPECT_EQ(firmware, 0x255);
}

// Searches of 127.0.0.0/24 with servers on some of its addresses, all on one port.
class LinkSearchOnLoopback : public ::testing::Test {
 protected:
  // Starts a server on 127.0.0.<host>, on the port of the first one.
  TLoopbackServer& Serve(int host, TLoopbackServer::TKind kind, int type = 50) {
    // Servers are owned by the fixture, so they outlive the search that probes them.
    servers.push_back(std::make_unique<TLoopbackServer>(kind, type));
    // The first server listens on port 0 to get a free port from the system; later ones reuse that
    // port so one search port reaches them all.
    const bool ok = servers.back()->Listen(QStringLiteral("127.0.0.%1").arg(host),
                                           servers.size() == 1 ? 0 : port);
    EXPECT_TRUE(ok) << "127.0.0." << host;
    if (servers.size() == 1) port = servers.back()->Port();
    return *servers.back();
  }

  // Runs the search to its end (bounded) and returns what it found.
  QList<TFoundController> Run(const QString& lastKnown = {}) {
    // The lambdas write these locals by reference, so the search must finish within this call; the
    // wait below ensures it or fails.
    QList<TFoundController> found;
    bool done = false;
    QObject::connect(&search, &TLinkSearch::finished, &search,
                     [&](const QList<TFoundController>& f) {
                       found = f;
                       done = true;
                     });
    QObject::connect(&search, &TLinkSearch::progress, &search, [&](int d, int total) {
      EXPECT_EQ(d, lastDone + 1);
      EXPECT_EQ(total, 254);
      lastDone = d;
    });
    QElapsedTimer clock;
    clock.start();
    // With no server started the port is still 0, so an arbitrary 1502 is searched instead.
    search.Start(LinkSearch::Candidates(kLoopback, lastKnown, true), port ? port : 1502);
    EXPECT_TRUE(search.Running());
    // Bounded at 10 s so a search that never finishes fails rather than hangs.
    EXPECT_TRUE(WaitFor([&] { return done; }, 10000));
    // Kept for the timing checks, which bound the whole search rather than single probes.
    elapsedMs = clock.elapsed();
    return found;
  }

  std::vector<std::unique_ptr<TLoopbackServer>> servers;
  std::uint16_t port = 0;
  TLinkSearch search;
  int lastDone = 0;
  qint64 elapsedMs = 0;
};

// One real controller among decoys: garbage bytes, a known reply with unknown type 99, a Modbus
// exception, and silence.
TEST_F(LinkSearchOnLoopback, FindsTheControllerAmongDecoys) {
  Serve(9, TLoopbackServer::TKind::Controller);
  Serve(20, TLoopbackServer::TKind::Garbage);
  Serve(30, TLoopbackServer::TKind::Controller, 99);  // a Modbus server, not a known controller
  Serve(40, TLoopbackServer::TKind::Exception);
  Serve(50, TLoopbackServer::TKind::Silent);

  const QList<TFoundController> found = Run();
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].address, QStringLiteral("127.0.0.9"));
  EXPECT_EQ(found[0].type, 50);
  EXPECT_EQ(found[0].firmware, 0x255);
  EXPECT_EQ(lastDone, 254);
  EXPECT_FALSE(search.Running());
  // Every server, decoys included, is probed exactly once.
  for (const auto& server : servers)
    EXPECT_EQ(server->connections, 1);
  // The silent one holds its probe for the reply time-out; the rest is quick.
  EXPECT_GE(elapsedMs, TLinkSearch::REPLY_TIMEOUT_MS - 100);
  // All 254 probes together end within 3 s, even though the silent one waits the full reply
  // time-out.
  EXPECT_LT(elapsedMs, 3000);
}

TEST_F(LinkSearchOnLoopback, NoneFound) {
  Serve(20, TLoopbackServer::TKind::Garbage);
  EXPECT_TRUE(Run().isEmpty());
  EXPECT_EQ(lastDone, 254);
  EXPECT_LT(elapsedMs, 3000);
}

// Address 9 comes before 77 in address order, but the last-known 77 is found first.
TEST_F(LinkSearchOnLoopback, TwoFoundInCandidateOrderWithTheLastKnownFirst) {
  Serve(9, TLoopbackServer::TKind::Controller);
  Serve(77, TLoopbackServer::TKind::Controller, 70);
  const QList<TFoundController> found = Run(QStringLiteral("127.0.0.77"));
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0].address, QStringLiteral("127.0.0.77"));
  EXPECT_EQ(found[0].type, 70);
  EXPECT_EQ(found[1].address, QStringLiteral("127.0.0.9"));
}

// The search is stopped from inside its own progress signal, at the hundredth result.
TEST_F(LinkSearchOnLoopback, StoppedHalfWayReportsNothingMoreAndClosesEverything) {
  TLoopbackServer& late = Serve(200, TLoopbackServer::TKind::Controller);
  bool finished = false;
  QObject::connect(&search, &TLinkSearch::finished, &search, [&] { finished = true; });
  QObject::connect(&search, &TLinkSearch::progress, &search, [&](int d, int) {
    lastDone = d;
    if (d == 100) search.Stop();
  });
  search.Start(LinkSearch::Candidates(kLoopback, {}, true), port);
  ASSERT_TRUE(WaitFor([&] { return !search.Running(); }, 10000));
  EXPECT_EQ(lastDone, 100);
  // Nothing more is reported, and every probe's socket goes.
  EXPECT_TRUE(WaitFor([&] { return search.findChildren<QTcpSocket*>().isEmpty(); }, 2000));
  // A 200 ms idle wait lets any stray queued signal arrive before checking that nothing more came.
  WaitFor([] { return false; }, 200);
  EXPECT_EQ(lastDone, 100);
  EXPECT_FALSE(finished);
  // The search ends without its finished signal and short of all 254 candidates.
  EXPECT_LT(search.Done(), 254);
  EXPECT_EQ(late.connections, 0);  // 127.0.0.200 lies beyond the first 164 probes
}

TEST_F(LinkSearchOnLoopback, AnEmptyListFinishesFromTheEventLoop) {
  bool finished = false;
  QObject::connect(&search, &TLinkSearch::finished, &search,
                   [&](const QList<TFoundController>& f) { finished = f.isEmpty(); });
  // Start with no candidates must not emit finished synchronously: it is still false just after
  // Start and arrives only once the event loop runs.
  search.Start({}, 1502);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(WaitFor([&] { return finished; }, 2000));
}
