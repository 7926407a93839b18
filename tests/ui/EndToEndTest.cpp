// The whole program against the bundled simulator on loopback: the window pointed at it through
// its settings file shows the controller's values and follows its coils, and shows the lost
// link once the simulator is gone, without ever freezing; a user's journey through it by mouse and
// by keyboard alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>

#include "LoopbackServers.h"
#include "QtPortTimer.h"
#include "SimProcess.h"
#include "TestWindow.h"
#include "WindowControls.h"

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

// How the user works the window on a journey: with the mouse, or with the keyboard alone.
class Hands {
 public:
  virtual ~Hands() = default;
  // Opens the navigation bar's page at this place (0 to 4).
  virtual void OpenPage(TMainWindow& w, int place) = 0;
  virtual void Press(TMainWindow& w, QWidget* control) = 0;
  // One step up of the open set-point editor.
  virtual void StepUp(TMainWindow& w) = 0;
  // Starts polling from the connection page, as typed there.
  virtual void Start(TMainWindow& w) = 0;
};

class MouseHands final : public Hands {
 public:
  void OpenPage(TMainWindow& w, int place) override {
    Click(std::array<QWidget*, 5>{Controls(w).BtSelTabMain, Controls(w).BtSelTabTemp,
                                  Controls(w).BtSelTabTime, Controls(w).BtSelTabParam,
                                  Controls(w).BtSelTabSettings}[place]);
  }
  void Press(TMainWindow&, QWidget* control) override { Click(control); }
  void StepUp(TMainWindow& w) override { Click(Controls(w).BtSetTempUp); }
  void Start(TMainWindow& w) override { Click(Controls(w).BtWiFiConnect); }
};

// Every key goes where the keyboard's focus is, as a keyboard's does; Tab moves the focus to the
// control to press, which Space and Enter press in turn.
class KeyHands final : public Hands {
 public:
  void OpenPage(TMainWindow& w, int place) override {
    Key(w, static_cast<Qt::Key>(Qt::Key_1 + place), Qt::ControlModifier);
  }
  void Press(TMainWindow& w, QWidget* control) override {
    TabTo(w, control);
    Key(w, FPresses++ % 2 ? Qt::Key_Return : Qt::Key_Space);
  }
  void StepUp(TMainWindow& w) override { Key(w, Qt::Key_Up); }
  void Start(TMainWindow& w) override {
    TabTo(w, Controls(w).EditTCP_PortNum);
    Key(w, Qt::Key_Return);
  }

  static void Key(TMainWindow& w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &w, key, mods);
  }
  static void TabTo(TMainWindow& w, QWidget* control) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != control; ++i)
      Key(w, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
  }

 private:
  int FPresses = 0;
};

// The journey on the simulator: switch light 1, raise the set temperature by two steps and store
// it, stop polling and start it again. Returns the simulator's log of the writes it was sent.
QStringList Journey(Hands& hands) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  if (!sim.Start()) {
    ADD_FAILURE() << sim.lines.join('\n').toStdString();
    return {};
  }
  TestWindowEnvironment environment;
  TTepoEnvironment real = environment.MakeOnLoopback(sim.port);
  TMainWindow window(nullptr, real);
  window.show();
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));

  hands.Press(window, Controls(window).BtLight1SS);
  EXPECT_TRUE(sim.WaitForText(QStringLiteral("cmd 111 light1=on"), 15000));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LampLight1->fillKind() == TRectangle::FillGradient; }, 15000));

  hands.OpenPage(window, 1);
  EXPECT_EQ(Controls(window).TabControl->currentWidget(), Controls(window).TabSetTemp);
  EXPECT_TRUE(WaitFor([&] { return Controls(window).BtSetTempUp->isEnabled(); }, 15000));
  hands.StepUp(window);
  hands.StepUp(window);
  EXPECT_EQ(Controls(window).LabSetTemp->text(), QStringLiteral("82"));
  hands.Press(window, Controls(window).BtSetTempWrite);
  EXPECT_TRUE(sim.WaitForText(QStringLiteral("cmd 330 set_temp=820"), 15000));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("82°C"); }, 15000));

  hands.OpenPage(window, 4);
  EXPECT_EQ(Controls(window).TabControl->currentWidget(), Controls(window).TabConfig);
  hands.Press(window, Controls(window).BtWiFiConnect);
  EXPECT_EQ(Controls(window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
  EXPECT_TRUE(WaitFor([&] { return !window.Remote().Port().Polling(); }, 5000));
  const QRegularExpression connected(QStringLiteral("^client 127\\.0\\.0\\.1:\\d+ connected$"));
  hands.Start(window);
  EXPECT_EQ(Controls(window).LabSSSerwer->text(), QStringLiteral("SERWER STOP"));
  EXPECT_TRUE(WaitFor([&] { return CountLines(sim.lines, connected) == 2; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return window.Remote().Live(); }, 15000));

  QStringList writes;
  for (const QString& line : sim.lines)
    if (line.startsWith(QLatin1String("reg ")) || line.startsWith(QLatin1String("cmd ")))
      writes << line;
  return writes;
}

}  // namespace

TEST(EndToEnd, WindowShowsTheSimulatedSaunaAndTheLostLink) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start()) << sim.lines.join('\n').toStdString();

  TestWindowEnvironment environment;
  TTepoEnvironment real = environment.MakeOnLoopback(sim.port);
  TMainWindow window(nullptr, real);
  window.show();

  EXPECT_TRUE(WaitFor([&] { return Controls(window).LabConVersion->text() == "2.55"; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return Controls(window).LabConType->text() == "K52"; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return Controls(window).LabSetWorkTime->text() == "02:00"; }, 15000));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));
  EXPECT_EQ(Controls(window).LabWorkTimer->text(), QStringLiteral("00:00"));
  // Room temperature 21.5 degrees: blank, 2, 1.
  EXPECT_EQ(Controls(window).LEDDisp1->imageIndex(), 10);
  EXPECT_EQ(Controls(window).LEDDisp2->imageIndex(), 2);
  EXPECT_EQ(Controls(window).LEDDisp3->imageIndex(), 1);
  EXPECT_EQ(Controls(window).StatusLabel->text(), QStringLiteral("..."));

  // The simulator switches light 1 on; the lamp and its button follow the coil.
  window.Remote().Port().Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1);
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LampLight1->fillKind() == TRectangle::FillGradient; }, 15000));
  EXPECT_EQ(Controls(window).BtLight1SS->imageList(), QStringLiteral("ImageListKR"));

  // With the simulator gone the link is reported lost, and the event loop never stalls.
  int loopTurns = 0;
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] { ++loopTurns; });
  turn.start(20);
  sim.Stop();
  EXPECT_TRUE(
      WaitFor([&] { return Controls(window).StatusLabel->text() == "TCP NOT Connected"; }, 15000));
  WaitFor([] { return false; }, 1000);
  EXPECT_GT(loopTurns, 25);
  EXPECT_EQ(Controls(window).LabConType->text(),
            QStringLiteral("K52"));  // the last known state stays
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
    return new TModbusTcpPort(nullptr, std::move(t));  // a real connection to 127.0.0.1
  };
  TMainWindow window(nullptr, real);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TModbusTcpPort& port = window.Remote().Port();
  EXPECT_FALSE(port.Polling());

  Click(Controls(window).BtSelTabSettings);
  Type(Controls(window).EditTCP_IPNum, QStringLiteral("127.0.0.1"));
  Type(Controls(window).EditTCP_PortNum, QString::number(sim.port));
  Click(Controls(window).BtWiFiConnect);
  EXPECT_EQ(Controls(window).LabSSSerwer->text(), QStringLiteral("SERWER STOP"));
  EXPECT_EQ(port.TcpPort(), sim.port);

  const QRegularExpression connected(QStringLiteral("^client 127\\.0\\.0\\.1:\\d+ connected$"));
  const QRegularExpression closed(QStringLiteral("^client 127\\.0\\.0\\.1:\\d+ closed"));
  EXPECT_FALSE(sim.WaitForLine(connected).isEmpty());
  EXPECT_TRUE(WaitFor([&] { return Controls(window).LabSetWorkTime->text() == "02:00"; }, 15000));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));
  EXPECT_EQ(Controls(window).LampLight1->fillKind(), TRectangle::FillSolid);

  Click(Controls(window).BtSelTabMain);
  Click(Controls(window).BtLight1SS);
  EXPECT_TRUE(sim.WaitForText(QStringLiteral("cmd 111 light1=on")));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LampLight1->fillKind() == TRectangle::FillGradient; }, 15000));
  EXPECT_EQ(Controls(window).BtLight1SS->imageList(), QStringLiteral("ImageListKR"));

  Click(Controls(window).BtSelTabSettings);
  const int ticksAtStop = timer->ticks;
  Click(Controls(window).BtWiFiConnect);
  EXPECT_EQ(Controls(window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
  EXPECT_TRUE(WaitFor([&] { return !port.Polling(); }, 5000));
  EXPECT_LE(timer->ticks - ticksAtStop, 3);
  EXPECT_FALSE(port.Connected());
  EXPECT_FALSE(sim.WaitForLine(closed).isEmpty());

  // It stays closed: well past the next supervision check, no new connection and no request.
  WaitFor([] { return false; }, 1500);
  EXPECT_GE(timer->ticks - ticksAtStop, 12);
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.Status(), PORT_STOP);
  EXPECT_EQ(CountLines(sim.lines, connected), 1);
  EXPECT_EQ(Controls(window).StatusLabel->text(), QStringLiteral("..."));
}

// Both set points changed from their pages by mouse clicks, as a user does: the simulator
// stores them and the window shows them through its standing polls.
TEST(EndToEnd, SetPointsChangedFromTheEditorsReachTheSimulator) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start()) << sim.lines.join('\n').toStdString();

  TestWindowEnvironment environment;
  TTepoEnvironment real = environment.MakeOnLoopback(sim.port);
  TMainWindow window(nullptr, real);
  window.show();
  ASSERT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));

  // "Zapisz" at once, before the controller's block is in, sends nothing (it would be 0).
  QTest::mouseClick(Controls(window).BtSelTabTemp, Qt::LeftButton);
  EXPECT_EQ(Controls(window).TabControl->currentWidget(), Controls(window).TabSetTemp);
  QTest::mouseClick(Controls(window).BtSetTempWrite, Qt::LeftButton);
  EXPECT_TRUE(sim.WaitForText("cmd 230 edit value=800 min=400 max=1100 step=10", 15000));
  ASSERT_TRUE(WaitFor([&] { return Controls(window).BtSetTempUp->isEnabled(); }, 15000));
  EXPECT_EQ(Controls(window).LabSetTemp->text(), QStringLiteral("80"));
  EXPECT_EQ(Controls(window).LabSetTempMax->text(), QStringLiteral("110"));
  EXPECT_EQ(Controls(window).LabSetTempMin->text(), QStringLiteral("40"));
  QTest::mouseClick(Controls(window).BtSetTempUp, Qt::LeftButton);
  QTest::mouseClick(Controls(window).BtSetTempUp, Qt::LeftButton);
  EXPECT_EQ(Controls(window).LabSetTemp->text(), QStringLiteral("82"));
  QTest::mouseClick(Controls(window).BtSetTempWrite, Qt::LeftButton);
  EXPECT_TRUE(sim.WaitForText("cmd 330 set_temp=820", 15000));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("82°C"); }, 15000));

  QTest::mouseClick(Controls(window).BtSelTabTime, Qt::LeftButton);
  EXPECT_TRUE(sim.WaitForText("cmd 255 edit value=120 min=30 max=630 step=10", 15000));
  ASSERT_TRUE(WaitFor([&] { return Controls(window).BtSetTimeUp->isEnabled(); }, 15000));
  EXPECT_EQ(Controls(window).LabSetTime->text(), QStringLiteral("02:00"));
  EXPECT_EQ(Controls(window).LabSetTimeMax->text(), QStringLiteral("10:30"));
  EXPECT_EQ(Controls(window).LabSetTimeMin->text(), QStringLiteral("00:30"));
  QTest::mouseClick(Controls(window).BtSetTimeUp, Qt::LeftButton);
  QTest::mouseClick(Controls(window).BtSetTimeUp, Qt::LeftButton);
  EXPECT_EQ(Controls(window).LabSetTime->text(), QStringLiteral("02:20"));
  QTest::mouseClick(Controls(window).BtSetTimeWrite, Qt::LeftButton);
  EXPECT_TRUE(sim.WaitForText("cmd 331 work_time=140", 15000));
  EXPECT_TRUE(WaitFor([&] { return Controls(window).LabSetWorkTime->text() == "02:20"; }, 15000));

  // Each value went to REG 102 before its store command, and nothing was refused.
  const QStringList& log = sim.lines;
  EXPECT_LT(log.indexOf("reg 102=820"), log.indexOf("cmd 330 set_temp=820"));
  EXPECT_GE(log.indexOf("reg 102=820"), 0);
  EXPECT_LT(log.indexOf("reg 102=140"), log.indexOf("cmd 331 work_time=140"));
  EXPECT_GE(log.indexOf("reg 102=140"), 0);
  for (const QString& line : log) {
    EXPECT_FALSE(line.contains("refused")) << line.toStdString();
    EXPECT_NE(line, QStringLiteral("reg 102=0"));
  }
}

// The same journey with the keyboard alone sends the controller the same writes as with the mouse.
TEST(EndToEnd, KeyboardJourneySendsWhatTheMouseJourneySends) {
  MouseHands mouse;
  const QStringList byMouse = Journey(mouse);
  KeyHands keys;
  const QStringList byKeys = Journey(keys);
  EXPECT_TRUE(byMouse.contains(QStringLiteral("cmd 111 light1=on")))
      << byMouse.join('\n').toStdString();
  EXPECT_TRUE(byMouse.contains(QStringLiteral("reg 102=820")));
  EXPECT_EQ(byKeys, byMouse) << "keys:\n"
                             << byKeys.join('\n').toStdString() << "\nmouse:\n"
                             << byMouse.join('\n').toStdString();
}

// The automatic address: the user checks "IP Wyszukaj automatycznie" and starts; the search of
// the loopback /24 finds the simulator on 127.0.0.9 among decoys on the same port (one answers
// garbage, one is a Modbus server of an unknown controller type), the window shows it live, and
// the found address is saved for the next start.
TEST(EndToEnd, AutomaticAddressFindsTheSimulatorAmongDecoys) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start({"--listen", "127.0.0.9"})) << sim.lines.join('\n').toStdString();
  TLoopbackServer garbage(TLoopbackServer::TKind::Garbage);
  ASSERT_TRUE(garbage.Listen(QStringLiteral("127.0.0.20"), sim.port));
  TLoopbackServer unknownType(TLoopbackServer::TKind::Controller, 99);
  ASSERT_TRUE(unknownType.Listen(QStringLiteral("127.0.0.30"), sim.port));

  TestWindowEnvironment environment;
  environment.SearchLoopback();
  TTepoEnvironment real = environment.MakeOnLoopback(sim.port, false);
  auto window = std::make_unique<TMainWindow>(nullptr, real);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

  Click(Controls(*window).BtSelTabSettings);
  QTest::mouseClick(Controls(*window).CheckBoxIPAuto, Qt::LeftButton, {},
                    QPoint(8, Controls(*window).CheckBoxIPAuto->height() / 2));
  ASSERT_TRUE(Controls(*window).CheckBoxIPAuto->isChecked());
  EXPECT_FALSE(Controls(*window).EditTCP_IPNum->isEnabled());
  QElapsedTimer clock;
  clock.start();
  Click(Controls(*window).BtWiFiConnect);
  EXPECT_TRUE(Controls(*window).StatusLabel->text().startsWith(QString::fromUtf8("Szukam… ")));
  // Live: the standing polls have read the controller's type and firmware from the simulator
  // (the labels' design texts name the same, so the image is what tells).
  const TRegisterImage& sauna = window->Remote().Port().Image();
  ASSERT_TRUE(WaitFor([&] { return sauna.ReadTableREG(SaunaMap::REG_FIRMWARE) == 0x255; }, 3000));
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(sauna.ReadTableREG(SaunaMap::REG_CONTROLLER_TYPE), 50);
  EXPECT_TRUE(WaitFor([&] { return Controls(*window).LabConVersion->text() == "2.55"; }, 1000));
  EXPECT_EQ(Controls(*window).LabConType->text(), QStringLiteral("K52"));
  EXPECT_EQ(Controls(*window).EditTCP_IPNum->text(), QStringLiteral("127.0.0.9"));
  EXPECT_EQ(window->Remote().Port().Host(), QStringLiteral("127.0.0.9"));
  EXPECT_TRUE(WaitFor(
      [&] { return Controls(*window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 5000));
  EXPECT_EQ(Controls(*window).StatusLabel->text(), QStringLiteral("..."));
  EXPECT_EQ(garbage.connections, 1);
  EXPECT_EQ(unknownType.connections, 1);

  window.reset();
  QFile file(environment.SettingsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(saved.contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("<ServerTCP-AutoIP>1</ServerTCP-AutoIP>")) << saved.toStdString();
}

// The demo on the simulator (scripts/run.sh) starts the program itself with --search-loopback:
// with the automatic address and automatic start saved, the program's start searches
// 127.0.0.0/24, finds the simulator and keeps its address at exit. Without the option it would
// look through the computer's own networks, where (in the test's namespace) there is none.
TEST(EndToEnd, TheProgramWithSearchLoopbackFindsTheSimulatorAtItsStart) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start({"--listen", "127.0.0.9"})) << sim.lines.join('\n').toStdString();

  // A copy of the program in a folder of its own, with its settings beside it.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString program = dir.filePath(QStringLiteral("TepoSauna"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TEPO_APP_PATH), program));
  TestWindowEnvironment settings;
  settings.WriteSettings(QStringLiteral("127.0.0.1"), QString::number(sim.port), false, true, true);
  const QString settingsFile = dir.filePath(QStringLiteral("TepoSauna_Config.xml"));
  ASSERT_TRUE(QFile::copy(settings.SettingsPath(), settingsFile));

  QProcess app;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  // Its own runtime folder: the name of the one running copy is the test's, not the user's.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
  app.setProcessEnvironment(env);
  app.start(program, {QStringLiteral("--search-loopback"), QStringLiteral("--quit-after"),
                      QStringLiteral("4000")});
  ASSERT_TRUE(app.waitForStarted(10000));
  if (!app.waitForFinished(30000)) {
    app.kill();
    app.waitForFinished(5000);
    FAIL() << "the program did not end";
  }
  EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

  QFile file(settingsFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(saved.contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>")) << saved.toStdString();
}
