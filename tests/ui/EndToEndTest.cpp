// The whole program against the bundled simulator on loopback: the window pointed at it through
// its settings file shows the controller's values and follows its coils, and shows the lost
// link once the simulator is gone, without ever freezing.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "QtPortTimer.h"
#include "SimProcess.h"
#include "TestWindow.h"
#include "UTepoSauna.h"

namespace {

// The port's real timer, counting its ticks.
class CountingTimer final : public TPortTimer {
 public:
  void SetInterval(int ms) override { FTimer.SetInterval(ms); }
  int Interval() const override { return FTimer.Interval(); }
  void SetEnabled(bool enabled) override { FTimer.SetEnabled(enabled); }
  bool Enabled() const override { return FTimer.Enabled(); }
  void SetOnTimer(std::function<void()> onTimer) override {
    FTimer.SetOnTimer([this, onTimer = std::move(onTimer)] {
      ++ticks;
      onTimer();
    });
  }
  int ticks = 0;

 private:
  TQtPortTimer FTimer;
};

void Click(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton);
}

void Type(QLineEdit* edit, const QString& text) {
  Click(edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

int CountLines(const QStringList& lines, const QRegularExpression& re) {
  int n = 0;
  for (const QString& line : lines)
    n += re.match(line).hasMatch() ? 1 : 0;
  return n;
}

}  // namespace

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

// The user's way through the window: type the simulator's address and port on the connection
// page, start, switch light 1, stop. The stop closes the connection and nothing reconnects.
TEST(EndToEnd, UserStartsPollingSwitchesALightAndStops) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start()) << sim.lines.join('\n').toStdString();

  TestWindowEnvironment environment;
  environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1"), true, false, false);
  CountingTimer* timer = nullptr;
  TTepoEnvironment real = environment.Make();
  real.makePort = [&] {
    auto t = std::make_unique<CountingTimer>();
    timer = t.get();
    return new TNimbarPort(nullptr, std::move(t));  // a real connection to 127.0.0.1
  };
  TTepoMainNavigation window(nullptr, real);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TNimbarPort& port = *Tepo::NimbarPort;
  EXPECT_FALSE(port.SocketServerStart());

  Click(window.BtSelTabSettings);
  Type(window.EditTCP_IPNum, QStringLiteral("127.0.0.1"));
  Type(window.EditTCP_PortNum, QString::number(sim.port));
  Click(window.BtWiFiConnect);
  EXPECT_EQ(window.LabSSSerwer->text(), QStringLiteral("SERWER STOP"));
  EXPECT_EQ(port.ServerTCPPortNum(), sim.port);

  const QRegularExpression connected(QStringLiteral("^client 127\\.0\\.0\\.1:\\d+ connected$"));
  const QRegularExpression closed(QStringLiteral("^client 127\\.0\\.0\\.1:\\d+ closed"));
  EXPECT_FALSE(sim.WaitForLine(connected).isEmpty());
  EXPECT_TRUE(WaitFor([&] { return window.LabSetWorkTime->text() == "02:00"; }, 15000));
  EXPECT_TRUE(
      WaitFor([&] { return window.LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));
  EXPECT_EQ(window.LampLight1->fillKind(), TRectangle::FillSolid);

  Click(window.BtSelTabMain);
  Click(window.BtLight1SS);
  EXPECT_TRUE(sim.WaitForText(QStringLiteral("cmd 111 light1=on")));
  EXPECT_TRUE(
      WaitFor([&] { return window.LampLight1->fillKind() == TRectangle::FillGradient; }, 15000));
  EXPECT_EQ(window.BtLight1SS->imageList(), QStringLiteral("ImageListKR"));

  Click(window.BtSelTabSettings);
  const int ticksAtStop = timer->ticks;
  Click(window.BtWiFiConnect);
  EXPECT_EQ(window.LabSSSerwer->text(), QStringLiteral("SERWER START"));
  EXPECT_TRUE(WaitFor([&] { return !port.SocketServerStart(); }, 5000));
  EXPECT_LE(timer->ticks - ticksAtStop, 3);
  EXPECT_FALSE(port.TCPClient->IsConnected());
  EXPECT_FALSE(sim.WaitForLine(closed).isEmpty());

  // It stays closed: well past the next supervision check, no new connection and no request.
  WaitFor([] { return false; }, 1500);
  EXPECT_GE(timer->ticks - ticksAtStop, 12);
  EXPECT_FALSE(port.TCPClient->IsConnected());
  EXPECT_EQ(port.Status(), PORT_STOP);
  EXPECT_EQ(CountLines(sim.lines, connected), 1);
  EXPECT_EQ(window.StatusLabel->text(), QStringLiteral("..."));
}
