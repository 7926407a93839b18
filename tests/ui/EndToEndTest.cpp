// The whole program against the bundled simulator on loopback: the window pointed at it through
// its settings file shows the controller's values and follows its coils, and shows the lost
// link once the simulator is gone, without ever freezing.
#include <gtest/gtest.h>

#include <QTimer>

#include "SimProcess.h"
#include "TestWindow.h"
#include "UTepoSauna.h"

TEST(EndToEnd, WindowShowsTheSimulatedSaunaAndTheLostLink) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start()) << sim.lines.join('\n').toStdString();

  TestWindowEnvironment environment;
  environment.WriteSettings(QStringLiteral("127.0.0.1"), QString::number(sim.port), true, false,
                            true);
  TTepoEnvironment real = environment.Make();
  real.makePort = nullptr;  // the real port, on a real connection to 127.0.0.1
  TTepoMainNavigation window(nullptr, real);
  window.show();

  EXPECT_TRUE(WaitFor([&] { return window.LabConVersion->text() == "2.55"; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return window.LabConType->text() == "K52"; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return window.LabSetWorkTime->text() == "02:00"; }, 15000));
  EXPECT_TRUE(
      WaitFor([&] { return window.LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));
  EXPECT_EQ(window.LabWorkTimer->text(), QStringLiteral("00:00"));
  // Room temperature 21.5 degrees: blank, 2, 1.
  EXPECT_EQ(window.LEDDisp1->imageIndex(), 10);
  EXPECT_EQ(window.LEDDisp2->imageIndex(), 2);
  EXPECT_EQ(window.LEDDisp3->imageIndex(), 1);
  EXPECT_EQ(window.StatusLabel->text(), QStringLiteral("..."));

  // The simulator switches light 1 on; the lamp and its button follow the coil.
  Tepo::NimbarPort->Sockets->AddWriteRW(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1);
  EXPECT_TRUE(
      WaitFor([&] { return window.LampLight1->fillKind() == TRectangle::FillGradient; }, 15000));
  EXPECT_EQ(window.BtLight1SS->imageList(), QStringLiteral("ImageListKR"));

  // With the simulator gone the link is reported lost, and the event loop never stalls.
  int loopTurns = 0;
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] { ++loopTurns; });
  turn.start(20);
  sim.Stop();
  EXPECT_TRUE(WaitFor([&] { return window.StatusLabel->text() == "TCP NOT Connected"; }, 15000));
  WaitFor([] { return false; }, 1000);
  EXPECT_GT(loopTurns, 25);
  EXPECT_EQ(window.LabConType->text(), QStringLiteral("K52"));  // the last known state stays
}
