// Readings that are not live never look live: after a stop, a lost link or a frozen controller
// the main page's readings are dimmed (kept, and readable) and the header says since when there
// is no connection; the first good reply brings the live look back. And the link-quality readout
// of the connection page, which repaints only when one of its figures changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "FakeController.h"
#include "FontColor.h"
#include "PaintCounter.h"
#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"
#include "WindowLook.h"

namespace {

// The live look of the readings' texts, as the window description gives it.
const struct {
  const char* name;
  QRgb colour;
} kReadings[] = {{"LabelTempSet", 0xFFDC143C},
                 {"LabWorkTimer", 0xFF4876FF},
                 {"LabSetWorkTime", 0xFF436EEE},
                 {"LabConType", 0xFF1E90FF},
                 {"LabConVersion", 0xFF1E90FF}};
const QRgb kLampTop = 0xFFE61C1C;  // the lit lamp's gradient starts with it

int Saturation(const QColor& c) {
  return c.toHsv().hsvSaturation();
}

// The readings' whole look, live or dimmed, and the header's mark; dimmed texts and digits are
// grey and stand out from what they are drawn on at least 3:1.
void ExpectLook(TMainWindow& w, bool dimmed, const QString& mark) {
  QCoreApplication::sendPostedEvents();
  const QImage shot = w.grab().toImage();
  const auto under = [&](QWidget* control) {  // a pixel of the background beside the text
    return shot.pixelColor(control->mapTo(&w, QPoint(1, 1)) * shot.devicePixelRatio());
  };
  for (const auto& r : kReadings) {
    SCOPED_TRACE(r.name);
    auto* label = w.findChild<QLabel*>(QLatin1String(r.name));
    ASSERT_NE(label, nullptr);
    const QColor ink = FontColor(label);
    if (dimmed) {
      EXPECT_EQ(Saturation(ink), 0);
      EXPECT_GE(ContrastRatio(ink, under(label)), 3.0);
    } else {
      EXPECT_EQ(ink.rgba(), r.colour);
    }
  }
  for (TGlyph* digit : {Controls(w).LEDDisp1, Controls(w).LEDDisp2, Controls(w).LEDDisp3}) {
    EXPECT_EQ(digit->Ink().isValid(), dimmed);
    EXPECT_EQ(digit->graphicsEffect()->isEnabled(), !dimmed);  // the glow
  }
  if (dimmed && Controls(w).LEDDisp3->imageIndex() != SEG7_EMPTY) {
    // The units digit as drawn (before the first reply there is none): grey segments, readable
    // on the display.
    const QImage digit = Controls(w).LEDDisp3->grab().toImage();
    int inked = 0;
    for (int y = 0; y < digit.height(); ++y)
      for (int x = 0; x < digit.width(); ++x) {
        const QColor p = digit.pixelColor(x, y);
        EXPECT_LE(Saturation(p), 8) << x << "," << y;
        inked += p.rgb() == Controls(w).LEDDisp3->Ink().rgb() ? 1 : 0;
      }
    EXPECT_GT(inked, 100);
    EXPECT_GE(ContrastRatio(Controls(w).LEDDisp3->Ink(), under(Controls(w).LEDDisp3)), 3.0);
  }
  EXPECT_EQ(Saturation(Controls(w).PieWorkTimer->fillColor()) == 0, dimmed);
  // Light 1 is on: its lamp stays lit, in grey while dimmed.
  const QGradient* lamp = Controls(w).LampLight1->fillGradient().gradient();
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(Controls(w).LampLight1->fillKind(), TRectangle::FillGradient);
  EXPECT_EQ(lamp->stops().first().second.rgba() == kLampTop, !dimmed);
  EXPECT_EQ(Saturation(lamp->stops().first().second) == 0, dimmed);
  // Its button's lamps-on picture fades with it.
  EXPECT_EQ(Controls(w).BtLight1SS->Dimmed(), dimmed);
  EXPECT_EQ(Controls(w).LabNoLink->text(), mark);
}

// A window polling 127.0.0.1:1502 from the start, on the fake connection, with a controller that
// answers every request; its link runs on the test's clock.
struct TWindowOnFakeLink {
  TWindowOnFakeLink() {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              true);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->Remote().SetLinkClock([this] { return now; });
    environment.client->server = Answering();
    controller.regs[SaunaMap::REG_TEMP] = 853;
    controller.regs[SaunaMap::REG_SET_TEMP] = 900;
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = 180;
    controller.regs[SaunaMap::REG_WORK_TIMER] = 47;
    controller.regs[SaunaMap::REG_CONTROLLER_TYPE] = 65;
    controller.regs[SaunaMap::REG_FIRMWARE] = 0x213;
    controller.coils[SaunaMap::COIL_LIGHT1] = true;
    window->show();
    Settle();
  }

  std::function<std::vector<QByteArray>(const QByteArray&)> Answering() {
    return [this](const QByteArray& r) { return std::vector<QByteArray>{controller.Answer(r)}; };
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // Port ticks, a tenth of a second of the link's clock each; what they change is painted after
  // each.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      environment.timer->Tick();
      now = now.addMSecs(TModbusTcpPort::TICK_MS);
      Settle();
    }
  }
  bool TickUntil(const std::function<bool()>& pred, int maxTicks = 100) {
    for (int i = 0; i < maxTicks && !pred(); ++i)
      Ticks(1);
    return pred();
  }
  bool Live() const { return window->Remote().Live(); }

  TestWindowEnvironment environment;
  FakeController controller;
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(18, 42, 50));
  std::unique_ptr<TMainWindow> window;
};

class LinkLookTest : public ::testing::Test, protected TWindowOnFakeLink {};

}  // namespace

// Each way of losing the readings, and back: the look follows Live() (a stop at once, a silent
// or lost link after three seconds without a good reply), the values stay as they were, and the
// mark names the minute of the last good reply, not the present one.
TEST_F(LinkLookTest, ReadingsDimAfterAStopALostLinkOrAFrozenControllerAndComeBack) {
  FakeTcpClient& client = *environment.client;
  const struct {
    const char* name;
    std::function<void()> lose, restore;
    bool atOnce;
  } cases[] = {
      {"stop", [&] { window->BtWiFiConnectClick(); }, [&] { window->BtWiFiConnectClick(); }, true},
      {"server gone",
       [&] {
         client.connected = false;
         client.connectOk = false;
       },
       [&] { client.connectOk = true; }, false},
      {"frozen controller", [&] { client.server = nullptr; }, [&] { client.server = Answering(); },
       false},
  };
  // Before the first good reply there is no time to name.
  ExpectLook(*window, true, QString::fromUtf8("Brak połączenia"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    now = QDateTime(QDate(2026, 12, 13), QTime(18, 42, 50));
    ASSERT_TRUE(TickUntil([&] { return Live(); }));
    Ticks(60);
    ExpectLook(*window, false, QString());
    const QString setTemp = Controls(*window).LabelTempSet->text();
    const int units = Controls(*window).LEDDisp3->imageIndex();

    c.lose();
    Ticks(10);  // a second: time-outs or refused connects, no dimming yet
    EXPECT_EQ(Live(), !c.atOnce);
    ASSERT_TRUE(TickUntil([&] { return !Live(); }, 40));
    TickUntil([&] { return now.time() >= QTime(18, 43, 5); });
    ExpectLook(*window, true, QString::fromUtf8("Brak połączenia od 18:42"));
    EXPECT_EQ(Controls(*window).LabelTempSet->text(), setTemp);
    EXPECT_EQ(Controls(*window).LEDDisp3->imageIndex(), units);

    c.restore();
    ASSERT_TRUE(TickUntil([&] { return Live(); }));
    ExpectLook(*window, false, QString());
  }
}

// One request without an answer (the status line may say "TCP Timeout" for it) changes nothing
// in the readings' look.
TEST_F(LinkLookTest, ASingleTimeOutDoesNotDim) {
  ASSERT_TRUE(TickUntil([&] { return Live(); }));
  Ticks(30);
  QSignalSpy errors(&window->Remote(), &TSaunaRemote::portError);
  QSignalSpy live(&window->Remote(), &TSaunaRemote::liveChanged);
  PaintCounter counter(window.get());
  environment.client->server = nullptr;
  ASSERT_TRUE(TickUntil([&] { return errors.count() > 0; }));
  EXPECT_EQ(errors.at(0).at(1).value<TPortError>(), ERR_TIMEOUT);
  environment.client->server = Answering();
  Ticks(40);
  EXPECT_EQ(live.count(), 0);
  for (const char* name : {"LabelTempSet", "LEDDisp3", "LabConType", "LampLight1", "LabNoLink"})
    EXPECT_FALSE(counter.painted.contains(QLatin1String(name))) << name;
  ExpectLook(*window, false, QString());
}

// An idle window, live or not, repaints nothing but the transfer indicators.
TEST_F(LinkLookTest, AnIdleWindowRepaintsOnlyTheTransferIndicators) {
  ASSERT_TRUE(TickUntil([&] { return Live(); }));
  Ticks(30);
  PaintCounter live(window.get());
  Ticks(60);
  for (const QString& name : live.painted.keys())
    EXPECT_TRUE(name == QLatin1String("LabTx") || name == QLatin1String("LabRx"))
        << name.toStdString() << " painted";

  window->BtWiFiConnectClick();
  ASSERT_TRUE(TickUntil([&] { return !Live(); }));
  Ticks(10);
  PaintCounter stale(window.get());
  Ticks(60);
  EXPECT_TRUE(stale.painted.isEmpty()) << stale.painted.firstKey().toStdString();
}

// The readout's figures as the page shows them, each label painted again only when its figure
// changes, and not more than once a second.
TEST_F(LinkLookTest, TheLinkQualityReadoutRepaintsOnlyWhenAFigureChanges) {
  Controls(*window).BtSelTabSettings->click();
  ASSERT_EQ(Controls(*window).TabControl->currentWidget(), Controls(*window).TabConfig);
  ASSERT_TRUE(TickUntil([&] { return Live(); }));
  Ticks(30);
  EXPECT_EQ(Controls(*window).LabRoundTripValue->text(), QStringLiteral("100 / 100 ms"));
  EXPECT_EQ(Controls(*window).LabFailuresValue->text(), QStringLiteral("0 / 0"));
  EXPECT_EQ(Controls(*window).LabLastReplyValue->text(), QStringLiteral("0 s"));

  const QStringList figures = {QStringLiteral("LabRoundTripValue"),
                               QStringLiteral("LabFailuresValue"),
                               QStringLiteral("LabLastReplyValue")};
  PaintCounter steady(window.get());
  Ticks(50);
  for (const QString& name : figures)
    EXPECT_FALSE(steady.painted.contains(name)) << name.toStdString();

  environment.client->server = nullptr;  // five seconds of a frozen controller
  PaintCounter frozen(window.get());
  Ticks(50);
  for (const QString& name : figures)
    EXPECT_LE(frozen.painted.value(name), 6) << name.toStdString();
  EXPECT_GE(frozen.painted.value(QStringLiteral("LabLastReplyValue")), 4);
  EXPECT_GE(frozen.painted.value(QStringLiteral("LabFailuresValue")), 1);
  EXPECT_FALSE(frozen.painted.contains(QStringLiteral("LabRoundTrip")));  // captions stay
  // As of the last refresh, at most a second ago: the time-outs that closed the connection and
  // its reconnect, and the seconds since the last reply.
  const QStringList counts =
      Controls(*window).LabFailuresValue->text().split(QStringLiteral(" / "));
  ASSERT_EQ(counts.size(), 2);
  EXPECT_GE(counts[0].toInt(), TModbusTcpPort::MAX_TIMEOUTS);
  EXPECT_GE(counts[1].toInt(), 1);
  EXPECT_TRUE(Controls(*window).LabLastReplyValue->text() == QStringLiteral("4 s") ||
              Controls(*window).LabLastReplyValue->text() == QStringLiteral("5 s"))
      << Controls(*window).LabLastReplyValue->text().toStdString();
  EXPECT_EQ(Controls(*window).LabRoundTripValue->text(), QStringLiteral("100 / 100 ms"));
}

// Pictures for a look by eye, in both languages: the main page live and dimmed after a frozen
// spell and a lost link, and the connection page's readout then.
TEST(LinkLookScreenshots, GoToTheBuildDirectory) {
  const QString dir = QStringLiteral(TEPO_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  for (TTepoLanguage language : {TEPO_LANG_PL, TEPO_LANG_EN}) {
    TTepoTranslations translations;
    ASSERT_TRUE(translations.Install(language));
    TWindowOnFakeLink s;
    const auto save = [&](const char* name) {
      s.Settle();
      const QString file =
          QStringLiteral("%1/link_%2_%3.png").arg(dir, QLatin1String(name), LanguageName(language));
      EXPECT_TRUE(s.window->grab().toImage().save(file)) << qPrintable(file);
    };
    FakeTcpClient& client = *s.environment.client;
    ASSERT_TRUE(s.TickUntil([&] { return s.Live(); }));
    s.Ticks(60);
    save("live_main");
    client.server = nullptr;
    s.Ticks(25);
    client.server = s.Answering();
    ASSERT_TRUE(s.TickUntil([&] { return s.Live(); }));
    s.Ticks(30);
    client.connected = false;
    client.connectOk = false;
    ASSERT_TRUE(s.TickUntil([&] { return !s.Live(); }));
    s.Ticks(20);
    save("stale_main");
    Controls(*s.window).BtSelTabSettings->click();
    save("stale_connection");
  }
}

// ---- against a controller on loopback ---------------------------------------------------------

namespace {

// A controller behind a real TCP server on 127.0.0.1: answers every request from a fake
// controller's registers, or, frozen, takes the requests and answers none; it can go away.
class TLoopbackController : public QObject {
 public:
  TLoopbackController() {
    QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] { Accept(); });
  }
  bool Listen() { return FServer.listen(QHostAddress::LocalHost, 0); }
  quint16 Port() const { return FServer.serverPort(); }
  // Stops listening and drops every connection.
  void Close() {
    FServer.close();
    for (QTcpSocket* s : findChildren<QTcpSocket*>())
      s->abort();
  }

  FakeController controller;
  bool frozen = false;

 private:
  void Accept() {
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
      socket->setParent(this);
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
    }
  }
  void Answer(QTcpSocket* socket) {
    QByteArray& pending = FPending[socket];
    pending += socket->readAll();
    while (pending.size() >= TModbusTcpPort::REQUEST_SIZE) {
      const QByteArray request = pending.left(TModbusTcpPort::REQUEST_SIZE);
      pending.remove(0, TModbusTcpPort::REQUEST_SIZE);
      if (!frozen) socket->write(controller.Answer(request));
    }
  }

  QTcpServer FServer;
  QHash<QTcpSocket*, QByteArray> FPending;
};

}  // namespace

// The real port and TCP client: a controller that freezes (the connection stays, nothing comes
// back) and one that goes away. The link's clock runs with the real one, moved on by the test so
// that the three seconds without a good reply need not be waited for.
TEST(LinkLookOnLoopbackTest, AFrozenAndAVanishedControllerDimTheReadings) {
  TLoopbackController server;
  ASSERT_TRUE(server.Listen());
  server.controller.regs[SaunaMap::REG_SET_TEMP] = 900;
  server.controller.coils[SaunaMap::COIL_LIGHT1] = true;
  TestWindowEnvironment environment;
  TTepoEnvironment real = environment.MakeOnLoopback(server.Port());
  TMainWindow window(nullptr, real);
  QElapsedTimer elapsed;
  elapsed.start();
  qint64 skipped = 0;
  const QDateTime start(QDate(2026, 12, 13), QTime(18, 42, 57));
  window.Remote().SetLinkClock([&] { return start.addMSecs(elapsed.elapsed() + skipped); });
  window.show();
  const auto live = [&] { return window.Remote().Live(); };
  QSignalSpy errors(&window.Remote(), &TSaunaRemote::portError);

  for (const char* cause : {"frozen", "gone"}) {
    SCOPED_TRACE(cause);
    ASSERT_TRUE(WaitFor(
        [&] {
          return live() && Controls(window).LampLight1->fillKind() == TRectangle::FillGradient;
        },
        10000));
    ExpectLook(window, false, QString());
    const QString lastGood = window.Remote().LastGoodReply().toString(QStringLiteral("HH:mm"));
    errors.clear();
    if (QLatin1String(cause) == QLatin1String("frozen")) {
      server.frozen = true;
    } else {
      server.Close();
    }
    ASSERT_TRUE(WaitFor([&] { return errors.count() > 0; }, 10000));
    EXPECT_TRUE(live());  // one failed request is not enough
    skipped += TSaunaRemote::LIVE_MS;
    ASSERT_TRUE(WaitFor([&] { return !live(); }, 10000));
    ExpectLook(window, true, QString::fromUtf8("Brak połączenia od %1").arg(lastGood));
    server.frozen = false;
  }
}
