// The heat-up in the window, driven tick by tick on a fake connection whose controller heats a
// room like a sauna does, on a clock that the ticks move: the ready box, the curve on the
// parameters page, one ready notice per heat-up, the history in the test's folder, and no paint
// for a reading that changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "FakeController.h"
#include "FontColor.h"
#include "PaintCounter.h"
#include "TestRoom.h"
#include "TestWindow.h"
#include "WindowControls.h"

namespace {

class HeatUpViewTest : public ::testing::Test {
 protected:
  HeatUpViewTest() {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              true);
    TTepoEnvironment env = environment.Make();
    env.clock = [this] { return start.addMSecs(std::llround(minutes * 60000)); };
    window = std::make_unique<TMainWindow>(nullptr, env);
    environment.client->server = [this](const QByteArray& request) {
      controller.regs[SaunaMap::REG_TEMP] = static_cast<std::uint16_t>(std::lround(room.temp * 10));
      controller.regs[SaunaMap::REG_SET_TEMP] =
          static_cast<std::uint16_t>(std::lround(room.setTemp * 10));
      controller.coils[SaunaMap::COIL_HEATER] = room.heater;
      return std::vector<QByteArray>{controller.Answer(request)};
    };
    window->show();
  }

  // One port tick; the room and the clock move on by MINUTES_PER_TICK.
  void Tick() {
    minutes += MINUTES_PER_TICK;
    room.Advance(MINUTES_PER_TICK);
    environment.timer->Tick();
  }
  bool TickUntil(const std::function<bool()>& pred, int maxTicks) {
    for (int i = 0; i < maxTicks && !pred(); ++i)
      Tick();
    return pred();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      Tick();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }

  bool BoxShows() const { return Controls(*window).RectReady->isVisibleTo(window.get()); }
  QString BoxText() const { return BoxShows() ? Controls(*window).LabReady->text() : QString(); }

  // A turn of the standing polls: five requests, three ticks each.
  static constexpr int TURN = 5 * 3;
  static constexpr double MINUTES_PER_TICK = 0.05;

  TestWindowEnvironment environment;
  FakeController controller;
  TTestRoom room;
  const QDateTime start = QDateTime(QDate(2026, 12, 12), QTime(18, 0));
  double minutes = 0;
  std::unique_ptr<TMainWindow> window;
};

}  // namespace

TEST_F(HeatUpViewTest, ABoxAndACurveFollowTheHeatUpAndOneNoticeTellsWhenItIsReady) {
  // Heater off: nothing to tell.
  Ticks(4 * TURN);
  EXPECT_FALSE(BoxShows());
  EXPECT_TRUE(Controls(*window).TempCurve->Measured().isEmpty());

  room.heater = true;
  const double heaterOn = minutes;
  const QRegularExpression estimate(
      QStringLiteral("^Gotowa za ~(\\d+)\\x{00A0}min \\((\\d\\d:\\d\\d)\\)$"));
  ASSERT_TRUE(TickUntil([&] { return estimate.match(BoxText()).hasMatch(); }, 60 * TURN))
      << BoxText().toStdString();
  // Five minutes in, the minutes left are those of the room within 10 %, and the clock time is
  // the reading's time plus the minutes left, as far as whole minutes go. Heating from 21.5
  // towards 130 with a 20-minute constant, 80 comes 15.6 minutes in.
  Ticks(static_cast<int>((heaterOn + 5 - minutes) / MINUTES_PER_TICK) + 1);
  Ticks(TURN);
  const QRegularExpressionMatch m = estimate.match(BoxText());
  ASSERT_TRUE(m.hasMatch()) << BoxText().toStdString();
  const double trueLeft = heaterOn + 20 * std::log((130 - 21.5) / (130 - 80.0)) - minutes;
  const int left = m.captured(1).toInt();
  EXPECT_NEAR(left, trueLeft, std::max(1.0, 0.1 * trueLeft) + 0.5 + TURN * MINUTES_PER_TICK);
  const QDateTime now = start.addMSecs(std::llround(minutes * 60000));
  const QTime readyAt = QTime::fromString(m.captured(2), QStringLiteral("HH:mm"));
  EXPECT_LE(std::abs(now.time().addSecs(left * 60).secsTo(readyAt)), 2 * 60)
      << m.captured(0).toStdString();

  // The curve grows with the readings, under the set line, and is projected to about 80.
  const qsizetype pointsAtEstimate = Controls(*window).TempCurve->Measured().size();
  EXPECT_GE(pointsAtEstimate, 1);
  EXPECT_DOUBLE_EQ(Controls(*window).TempCurve->SetTemp(), 80.0);
  ASSERT_FALSE(Controls(*window).TempCurve->Projected().isEmpty());
  EXPECT_NEAR(Controls(*window).TempCurve->Projected().last().y(), 80.0, 1.5);
  Ticks(3 * TURN);
  EXPECT_GT(Controls(*window).TempCurve->Measured().size(), pointsAtEstimate);
  EXPECT_TRUE(environment.notices.isEmpty());

  ASSERT_TRUE(TickUntil([&] { return BoxText() == QStringLiteral("Gotowa"); }, 40 * TURN))
      << BoxText().toStdString();
  ASSERT_EQ(environment.notices.size(), 1);
  EXPECT_EQ(environment.notices.first(),
            QStringLiteral("Sauna gotowa|Sauna osiągnęła zadaną temperaturę 80°C."));
  EXPECT_TRUE(Controls(*window).TempCurve->Projected().isEmpty());

  // The thermostat keeps it around 80: no second notice. The heat-up went into the history.
  Ticks(40 * TURN);
  EXPECT_EQ(environment.notices.size(), 1);
  EXPECT_EQ(BoxText(), QStringLiteral("Gotowa"));
  EXPECT_EQ(window->HeatUpHistory().Records().size(), 1);
  EXPECT_TRUE(QFile::exists(window->HeatUpHistory().FileName()));
  EXPECT_TRUE(window->HeatUpHistory().FileName().startsWith(environment.dir.path()));

  // Heater off: the box goes, the curve of the heat-up stays.
  room.heater = false;
  ASSERT_TRUE(TickUntil([&] { return !BoxShows(); }, 3 * TURN));
  EXPECT_FALSE(Controls(*window).TempCurve->Measured().isEmpty());

  // A new heat-up after the room has cooled a little is told again.
  Ticks(60 * TURN);
  ASSERT_LT(room.temp, 79.0);
  room.heater = true;
  ASSERT_TRUE(TickUntil([&] { return environment.notices.size() == 2; }, 60 * TURN));
  EXPECT_EQ(BoxText(), QStringLiteral("Gotowa"));
}

// The parameters page repaints its curve when a reading adds to it, and nothing at all for a
// reading that changes nothing.
TEST_F(HeatUpViewTest, OnlyAReadingThatChangesSomethingRepaints) {
  QTest::mouseClick(Controls(*window).BtSelTabParam, Qt::LeftButton);
  ASSERT_EQ(Controls(*window).TabControl->currentWidget(), Controls(*window).TabSetSauna);
  room.heater = true;
  Ticks(8 * TURN);
  ASSERT_FALSE(Controls(*window).TempCurve->Measured().isEmpty());
  Settle();
  {
    PaintCounter counter(window.get());
    Ticks(TURN);
    Settle();
    EXPECT_TRUE(counter.painted.contains(QStringLiteral("TempCurve")));
  }

  // Heater off and the room as it is: readings go on, nothing on the page changes.
  room.heater = false;
  Ticks(3 * TURN);
  Settle();
  const auto curve = Controls(*window).TempCurve->Measured();
  {
    PaintCounter counter(window.get());
    room = TTestRoom{room.temp, room.setTemp, false, true};
    const double held = room.temp;
    for (int i = 0; i < 4 * TURN; ++i) {
      room.temp = held;  // the room holds its temperature
      Tick();
      room.temp = held;
    }
    Settle();
    for (const QString& name : counter.painted.keys())
      EXPECT_TRUE(name == QStringLiteral("LabTx") || name == QStringLiteral("LabRx"))
          << name.toStdString() << " painted";
  }
  EXPECT_EQ(Controls(*window).TempCurve->Measured(), curve);
}

// What was learned from an earlier heat-up is there for the next start of the program: its
// history is read from the same folder.
TEST_F(HeatUpViewTest, TheHistoryIsReadAtTheNextStart) {
  room.heater = true;
  ASSERT_TRUE(TickUntil([&] { return environment.notices.size() == 1; }, 100 * TURN));
  ASSERT_EQ(window->HeatUpHistory().Records().size(), 1);
  window.reset();
  TTepoEnvironment env = environment.Make();
  env.clock = [this] { return start.addMSecs(std::llround(minutes * 60000)); };
  window = std::make_unique<TMainWindow>(nullptr, env);
  EXPECT_EQ(window->HeatUpHistory().Records().size(), 1);
  EXPECT_TRUE(window->HeatUp().Learned().Valid());
}

// Pictures of the main page and the curve during a heat-up, and once it is ready, for a look.
TEST_F(HeatUpViewTest, ScreenshotsOfAHeatUpGoToTheBuildDirectory) {
  const QString dir = QStringLiteral(TEPO_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  room.heater = true;
  Ticks(static_cast<int>(8 / MINUTES_PER_TICK));
  ASSERT_TRUE(BoxShows());
  const auto shoot = [&](int page, const QString& name) {
    Controls(*window).TabControl->setCurrentIndex(page);
    Settle();
    EXPECT_TRUE(window->grab().toImage().save(dir + QLatin1Char('/') + name));
  };
  shoot(TEPO_PAGE_MAIN, QStringLiteral("heatup_0_TabPanel.png"));
  shoot(TEPO_PAGE_SET_PARAM, QStringLiteral("heatup_3_TabSetSauna.png"));
  ASSERT_TRUE(TickUntil([&] { return !environment.notices.isEmpty(); }, 40 * TURN));
  Ticks(10 * TURN);
  shoot(TEPO_PAGE_MAIN, QStringLiteral("ready_0_TabPanel.png"));
  shoot(TEPO_PAGE_SET_PARAM, QStringLiteral("ready_3_TabSetSauna.png"));
}

// With neither the desktop's notification service nor a tray, the ready box itself turns green
// and stays so while the sauna is ready.
TEST_F(HeatUpViewTest, WithoutADesktopRouteTheReadyBoxCarriesTheMark) {
  window.reset();
  TTepoEnvironment env = environment.Make();
  env.clock = [this] { return start.addMSecs(std::llround(minutes * 60000)); };
  env.makeNotifier = [](std::function<void(const QString&)> showMark) {
    return new TDesktopNotifier(nullptr, std::move(showMark), 0);
  };
  window = std::make_unique<TMainWindow>(nullptr, env);
  environment.client->server = [this](const QByteArray& request) {
    controller.regs[SaunaMap::REG_TEMP] = static_cast<std::uint16_t>(std::lround(room.temp * 10));
    controller.regs[SaunaMap::REG_SET_TEMP] = 800;
    controller.coils[SaunaMap::COIL_HEATER] = room.heater;
    return std::vector<QByteArray>{controller.Answer(request)};
  };
  window->show();
  const QColor greenYellow = QColor::fromRgba(0xFFADFF2F);
  room.heater = true;
  ASSERT_TRUE(TickUntil([&] { return window->ShowsReadyMark(); }, 100 * TURN));
  EXPECT_EQ(BoxText(), QStringLiteral("Gotowa"));
  EXPECT_EQ(Controls(*window).RectReady->strokeColor(), greenYellow);
  EXPECT_EQ(FontColor(Controls(*window).LabReady), greenYellow);
  room.heater = false;
  ASSERT_TRUE(TickUntil([&] { return !BoxShows(); }, 3 * TURN));
  EXPECT_FALSE(window->ShowsReadyMark());
  EXPECT_EQ(FontColor(Controls(*window).LabReady), QColor(30, 144, 255));
}
