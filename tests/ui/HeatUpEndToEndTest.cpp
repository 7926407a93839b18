// The heat-up through the whole program: the simulator on loopback heats its room 60 times
// faster than real time, and the window's clock runs as fast, so the minutes the window shows
// are the simulated room's. The heater is switched on by a click, as a user does.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include "SimProcess.h"
#include "TestWindow.h"
#include "WindowControls.h"

TEST(EndToEnd, AClickOnTheHeaterShowsTheEstimateTheCurveAndOneReadyNotice) {
  constexpr int SPEED = 60;
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start({QStringLiteral("--speed"), QString::number(SPEED)}, 100))
      << sim.lines.join('\n').toStdString();

  TestWindowEnvironment environment;
  TTepoEnvironment real = environment.MakeOnLoopback(sim.port);
  QElapsedTimer elapsed;
  elapsed.start();
  const QDateTime start = QDateTime::currentDateTime();
  real.clock = [&] { return start.addMSecs(elapsed.elapsed() * SPEED); };
  TMainWindow window(nullptr, real);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));
  EXPECT_FALSE(Controls(window).RectReady->isVisible());

  QTest::mouseClick(Controls(window).BtHeaterSS, Qt::LeftButton);
  EXPECT_TRUE(sim.WaitForText(QStringLiteral("heater=on"), 15000));

  // The simulated sauna warms its stones first and reaches 80 after about 40 minutes.
  const QRegularExpression estimate(
      QStringLiteral("^Gotowa za ~(\\d+)\\x{00A0}min \\(\\d\\d:\\d\\d\\)$"));
  ASSERT_TRUE(WaitFor(
      [&] {
        return Controls(window).RectReady->isVisible() &&
               estimate.match(Controls(window).LabReady->text()).hasMatch();
      },
      30000))
      << Controls(window).LabReady->text().toStdString();
  const int left = estimate.match(Controls(window).LabReady->text()).captured(1).toInt();
  EXPECT_GE(left, 1);
  EXPECT_LE(left, 45);

  // The curve grows on the parameters page.
  QTest::mouseClick(Controls(window).BtSelTabParam, Qt::LeftButton);
  const qsizetype points = Controls(window).TempCurve->Measured().size();
  EXPECT_TRUE(
      WaitFor([&] { return Controls(window).TempCurve->Measured().size() > points; }, 10000));
  EXPECT_FALSE(Controls(window).TempCurve->Projected().isEmpty());

  ASSERT_TRUE(
      WaitFor([&] { return Controls(window).LabReady->text() == QStringLiteral("Gotowa"); }, 60000))
      << Controls(window).LabReady->text().toStdString();
  EXPECT_TRUE(WaitFor([&] { return environment.notices.size() == 1; }, 5000));
  // The thermostat holds it around the set point for a while: still the one notice.
  WaitFor([] { return false; }, 4000);
  EXPECT_EQ(environment.notices.size(), 1);
  EXPECT_EQ(window.HeatUpHistory().Records().size(), 1);
}
