// The link's quality figures: from a scripted run of the port's reports on a clock of the test's
// own, and from a sauna remote on the fake connection as it passes its reports on.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "FakeController.h"
#include "LinkFakes.h"
#include "LinkQuality.h"
#include "SaunaRemote.h"

namespace {

using TFigures = TLinkQuality::TFigures;

class LinkQualityScriptTest : public ::testing::Test {
 protected:
  void Wait(qint64 ms) { now = now.addMSecs(ms); }
  // A request answered after replyMs, its reply stored a tick later.
  void Exchange(qint64 replyMs) {
    quality.Report(PORT_TRANS, true);
    Wait(replyMs);
    quality.Report(PORT_REC, true);
    Wait(100);
    quality.Report(PORT_COMPLETE, true);
    Wait(100);
  }
  // A request without an answer: the read times out after a second.
  void TimeOut() {
    quality.Report(PORT_TRANS, true);
    Wait(1000);
    quality.Error(ERR_TIMEOUT);
    quality.Report(PORT_ERROR, true);
    Wait(100);
  }
  // The connection is lost and, a second later, made anew.
  void Reconnect() {
    quality.Report(PORT_ERROR, false);
    Wait(1000);
    quality.Report(PORT_IDLE, true);
    Wait(100);
  }

  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(18, 0));
  TLinkQuality quality{[this] { return now; }};
};

}  // namespace

TEST_F(LinkQualityScriptTest, FiguresOfTheLastMinuteAndTheLastTenMinutes) {
  EXPECT_EQ(quality.Figures(), TFigures{});  // nothing yet, no good reply ever
  EXPECT_EQ(quality.Figures().sinceGoodMs, -1);

  // Polling starts: the first connection is not a reconnect.
  quality.Report(PORT_STOP, false);
  quality.Report(PORT_IDLE, false);
  quality.Report(PORT_IDLE, true);
  for (qint64 ms : {100, 300, 200, 900, 100})
    Exchange(ms);
  TFigures f = quality.Figures();
  EXPECT_EQ(f.replies, 5);
  EXPECT_EQ(f.medianMs, 200);
  EXPECT_EQ(f.worstMs, 900);
  EXPECT_EQ(f.reconnects, 0);
  EXPECT_EQ(f.timeouts, 0);
  EXPECT_EQ(f.sinceGoodMs, 100);
  Exchange(400);  // an even count: the middle two's mean
  EXPECT_EQ(quality.Figures().medianMs, 250);

  // A time-out and two lost connections; other errors count for nothing, and a failed request
  // gives no reply time.
  TimeOut();
  quality.Error(ERR_REC);
  quality.Error(ERR_NOT_CONNECTED);
  Reconnect();
  Reconnect();
  f = quality.Figures();
  EXPECT_EQ(f.replies, 6);
  EXPECT_EQ(f.timeouts, 1);
  EXPECT_EQ(f.reconnects, 2);
  EXPECT_EQ(f.sinceGoodMs, 100 + 1100 + 2 * 1100);

  // A stop and a start: the new first connection is no reconnect either.
  quality.Report(PORT_STOP, false);
  Wait(5000);
  quality.Report(PORT_IDLE, false);
  quality.Report(PORT_IDLE, true);
  EXPECT_EQ(quality.Figures().reconnects, 2);
  EXPECT_EQ(quality.Figures().sinceGoodMs, 100 + 1100 + 2 * 1100 + 5000);

  // Half a minute on, one quick reply; a minute after the slow ones they are gone, the worst is
  // the quick one's; the counts stay for ten minutes.
  Wait(30 * 1000);
  Exchange(150);
  Wait(TLinkQuality::REPLY_WINDOW_MS - 30 * 1000 - 5000);
  f = quality.Figures();
  EXPECT_EQ(f.replies, 1);
  EXPECT_EQ(f.medianMs, 150);
  EXPECT_EQ(f.worstMs, 150);
  EXPECT_EQ(f.timeouts, 1);
  EXPECT_EQ(f.reconnects, 2);
  Wait(TLinkQuality::REPLY_WINDOW_MS);
  f = quality.Figures();
  EXPECT_EQ(f.replies, 0);
  EXPECT_EQ(f.medianMs, 0);
  EXPECT_EQ(f.worstMs, 0);

  Wait(TLinkQuality::COUNT_WINDOW_MS - 2 * TLinkQuality::REPLY_WINDOW_MS);
  quality.Report(PORT_IDLE, true);  // a report lets the old ones go
  f = quality.Figures();
  EXPECT_EQ(f.timeouts, 0);
  EXPECT_EQ(f.reconnects, 0);
  EXPECT_GT(f.sinceGoodMs, TLinkQuality::COUNT_WINDOW_MS - TLinkQuality::REPLY_WINDOW_MS);
}

// The remote's own reports: a reply read on the tick after its send takes a tick; a controller
// that stops answering brings time-outs, the port's reconnect after three of them counts, and
// the first reply after it is a good reply again.
TEST(LinkQualityOfARemoteTest, FollowsTheRemotesReportsOnItsLinkClock) {
  QTemporaryDir dir;
  FakeController controller;
  auto c = std::make_unique<FakeTcpClient>();
  auto t = std::make_unique<FakeTimer>();
  FakeTcpClient* client = c.get();
  FakeTimer* timer = t.get();
  const auto answering = [&controller](const QByteArray& r) {
    return std::vector<QByteArray>{controller.Answer(r)};
  };
  client->server = answering;
  TSaunaRemote remote(std::make_unique<TModbusTcpPort>(std::move(c), std::move(t)),
                      QDir(dir.path()).filePath(QStringLiteral("heatups.json")));
  QDateTime now(QDate(2026, 12, 13), QTime(18, 0));
  remote.SetLinkClock([&now] { return now; });
  TLinkQuality quality(remote);
  const auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) {
      timer->Tick();
      now = now.addMSecs(TModbusTcpPort::TICK_MS);
    }
  };

  remote.StartPolling(QStringLiteral("127.0.0.1"), 1502);
  ticks(100);
  TFigures f = quality.Figures();
  EXPECT_GE(f.replies, 30);
  EXPECT_EQ(f.medianMs, TModbusTcpPort::TICK_MS);
  EXPECT_EQ(f.worstMs, TModbusTcpPort::TICK_MS);
  EXPECT_EQ(f.timeouts, 0);
  EXPECT_EQ(f.reconnects, 0);
  EXPECT_LE(f.sinceGoodMs, 3 * TModbusTcpPort::TICK_MS);

  client->server = nullptr;  // reads time out (at once, on the fake)
  ticks(40);
  f = quality.Figures();
  EXPECT_GE(f.timeouts, TModbusTcpPort::MAX_TIMEOUTS);
  EXPECT_GE(f.reconnects, 1);
  EXPECT_GE(f.sinceGoodMs, 30 * TModbusTcpPort::TICK_MS);

  client->server = answering;
  ticks(20);
  EXPECT_LE(quality.Figures().sinceGoodMs, 3 * TModbusTcpPort::TICK_MS);
}
