// Program start and shutdown, the seven-segment display and time texts, and the live view.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <memory>

#include "FontColor.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing settings file
// shows up as failed contains() checks rather than a crash.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh environment, and Open builds a parentless window from environment.Make(),
// so settings written before Open are the ones that window loads.
class StartTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMainWindow> Open() {
    return std::make_unique<TMainWindow>(nullptr, environment.Make());
  }
  // Windows from Open live in the test body, so they are destroyed before this member; the
  // shutdown tests rely on that order to read the file each window wrote on destruction.
  TestWindowEnvironment environment;
};

}  // namespace

// No settings are written beforehand, so opening the window has to create the file with the
// default address and automatic connection.
TEST_F(StartTest, FirstStartWritesTheDefaultsAndPollsFromTheFirstTick) {
  auto window = Open();
  const QByteArray file = ReadFile(environment.SettingsPath());
  // On failure the whole file is printed, to show which element differs.
  EXPECT_TRUE(file.contains("<ServerTCP-IP>192.168.0.222</ServerTCP-IP>")) << file.constData();
  EXPECT_TRUE(file.contains("<ServerTCP-ConnectAuto>1</ServerTCP-ConnectAuto>"));

  EXPECT_EQ(Controls(*window).EditTCP_IPNum->text(), QStringLiteral("192.168.0.222"));
  EXPECT_EQ(Controls(*window).EditTCP_PortNum->text(), QStringLiteral("502"));
  EXPECT_TRUE(Controls(*window).CheckBoxIPConst->isChecked());
  EXPECT_FALSE(Controls(*window).CheckBoxIPAuto->isChecked());
  EXPECT_TRUE(Controls(*window).CheckBoxConnectAuto->isChecked());
  EXPECT_TRUE(Controls(*window).EditTCP_IPNum->isEnabled());
  EXPECT_EQ(window->TepoMode, TEPO_MODE_MAIN);
  EXPECT_EQ(Controls(*window).TabControl->currentIndex(), 0);

  TModbusTcpPort& port = window->Remote().Port();
  EXPECT_TRUE(port.Polling());
  EXPECT_EQ(port.Host(), QStringLiteral("192.168.0.222"));
  EXPECT_EQ(port.TcpPort(), 502);
  // The standing polls hold slots 1 to 5, in this order.
  const TRequestSlots& table = port.Slots();
  // Slots are numbered from 1. Each row of expected holds function code, first register and
  // register count: slot 2 reads 26 registers from 40 with function 4, and slot 5 reads 128 from 0
  // with function 1.
  ASSERT_EQ(table.Count(), 5);
  const int expected[5][3] = {{4, 1, 15}, {4, 40, 26}, {4, 118, 2}, {4, 100, 2}, {1, 0, 128}};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(table.GetMode(n), SLOT_MODE_MULTI) << n;
    EXPECT_EQ(table.GetSlaveAddr(n), 1) << n;
    EXPECT_EQ(table.GetFunctionCode(n), expected[n - 1][0]) << n;
    EXPECT_EQ(table.GetRegNum(n), expected[n - 1][1]) << n;
    EXPECT_EQ(table.GetRegCount(n), expected[n - 1][2]) << n;
  }

  // The first tick runs the cycle and its report redraws the view; the fake client has no
  // network behind it and is not connected.
  environment.client->connectOk = false;
  environment.timer->Tick();
  EXPECT_EQ(Controls(*window).StatusLabel->text(), QStringLiteral("TCP NOT Connected"));
  EXPECT_TRUE(environment.client->connects.empty());
}

// The three flags of WriteSettings are, in order, fixed address, automatic address and automatic
// connection; the last one off keeps polling stopped. The slot table is still filled, and the Q250
// label turns red once a tick reports PORT_STOP.
TEST_F(StartTest, PollingStaysOffWhenAutomaticStartIsOff) {
  environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                            false);
  auto window = Open();
  EXPECT_FALSE(window->Remote().Port().Polling());
  EXPECT_EQ(window->Remote().Port().TcpPort(), 1502);
  environment.timer->Tick();
  EXPECT_EQ(window->Remote().Port().Status(), PORT_STOP);
  EXPECT_EQ(FontColor(Controls(*window).LabQ250Stat), QColor::fromRgba(0xFFFF0000));
  EXPECT_EQ(window->Remote().Port().Slots().Count(), 5);
}

// When the file sets both boxes, the automatic one wins: the fixed box is cleared and the address
// edit disabled. With neither set, the edit stays enabled. Each case builds its own environment
// and window, so no settings carry over between cases.
TEST_F(StartTest, AddressChoiceBoxesAsLoaded) {
  const struct {
    bool constIp, autoIp;
    bool constChecked, autoChecked, editEnabled;
  } cases[] = {{true, false, true, false, true},
               {false, true, false, true, false},
               {true, true, false, true, false},
               {false, false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.constIp << c.autoIp);
    TestWindowEnvironment env;
    env.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), c.constIp, c.autoIp,
                      false);
    TMainWindow window(nullptr, env.Make());
    EXPECT_EQ(Controls(window).CheckBoxIPConst->isChecked(), c.constChecked);
    EXPECT_EQ(Controls(window).CheckBoxIPAuto->isChecked(), c.autoChecked);
    EXPECT_EQ(Controls(window).EditTCP_IPNum->isEnabled(), c.editEnabled);
  }
}

// The inner block ends the window's life, which saves the connection page before the file is read.
TEST_F(StartTest, ShutdownSavesTheConnectionPageAndReleasesThePort) {
  environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                            false);
  {
    auto window = Open();
    Controls(*window).EditTCP_IPNum->setText(QStringLiteral("127.0.0.9"));
    Controls(*window).EditTCP_PortNum->setText(QStringLiteral("1503"));
    // Checking the automatic box clears the fixed one, which is why ConstIP is saved as 0.
    Controls(*window).CheckBoxIPAuto->setChecked(true);  // its partner clears itself
    Controls(*window).CheckBoxConnectAuto->setChecked(true);
  }
  const QByteArray file = ReadFile(environment.SettingsPath());
  EXPECT_TRUE(file.contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>")) << file.constData();
  EXPECT_TRUE(file.contains("<ServerTCP-Port>1503</ServerTCP-Port>"));
  EXPECT_TRUE(file.contains("<ServerTCP-ConstIP>0</ServerTCP-ConstIP>"));
  EXPECT_TRUE(file.contains("<ServerTCP-AutoIP>1</ServerTCP-AutoIP>"));
  EXPECT_TRUE(file.contains("<ServerTCP-ConnectAuto>1</ServerTCP-ConnectAuto>"));

  // A port text the start button refuses keeps the saved port, or the one polling was started
  // with since; the rest is still saved, the address without the blanks around it or the
  // leading zeros in it.
  for (const bool started : {false, true}) {
    // The port texts are a letter in the number, a value above 65535, zero and empty. Each is
    // refused, so the saved port stays 1503 from the file, or 1504 once the start button has begun
    // polling with it.
    for (const char* badPort : {"15o2", "70000", "0", ""}) {
      SCOPED_TRACE(testing::Message() << badPort << (started ? " after a start" : ""));
      // Rewritten on every pass because the previous window's shutdown overwrote the file.
      environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1503"), true, false,
                                false);
      {
        auto window = Open();
        if (started) {
          Controls(*window).EditTCP_PortNum->setText(QStringLiteral("1504"));
          // Pressing the start button with port 1504 makes 1504 the port that later gets saved.
          window->BtWiFiConnectClick();
          ASSERT_TRUE(window->Remote().Port().Polling());
        }
        Controls(*window).EditTCP_PortNum->setText(QLatin1String(badPort));
        Controls(*window).EditTCP_IPNum->setText(QStringLiteral(" 127.0.0.010 "));
      }
      const QByteArray again = ReadFile(environment.SettingsPath());
      EXPECT_TRUE(again.contains(started ? "<ServerTCP-Port>1504</ServerTCP-Port>"
                                         : "<ServerTCP-Port>1503</ServerTCP-Port>"))
          << again.constData();
      EXPECT_TRUE(again.contains("<ServerTCP-IP>127.0.0.10</ServerTCP-IP>"));
    }
  }
}

// From the cases: LEDDisp1 is value/1000, shown as index 10 when that is zero. LEDDisp2 and
// LEDDisp3 are the tens and units of value/10. For example 853 gives 85, so 10,8,5; 1005 gives 1
// and 100, so 1,0,0; 11000 gives 11 and 1100, so 11,0,0.
TEST_F(StartTest, SevenSegmentDigitsAndSetTemperature) {
  auto window = Open();
  const struct {
    int val, d1, d2, d3;
  } cases[] = {{0, 10, 0, 0},  {853, 10, 8, 5},   {1005, 1, 0, 0},
               {99, 10, 0, 9}, {10500, 10, 5, 0}, {11000, 11, 0, 0}};
  for (const auto& c : cases) {
    window->LiveView().Display().Disp7Seg(c.val);
    EXPECT_EQ(Controls(*window).LEDDisp1->imageIndex(), c.d1) << c.val;
    EXPECT_EQ(Controls(*window).LEDDisp2->imageIndex(), c.d2) << c.val;
    EXPECT_EQ(Controls(*window).LEDDisp3->imageIndex(), c.d3) << c.val;
  }
  // Register 14 is shown divided by 10 and truncated: 905 gives 90°C and 9 gives 0°C. Calling
  // Disp7Seg is what refreshes the label.
  for (const auto& [reg14, text] : {std::pair{905, "90°C"}, std::pair{9, "0°C"}}) {
    window->Remote().Port().Image().WriteTableREG(14, reg14);
    window->LiveView().Display().Disp7Seg(0);
    EXPECT_EQ(Controls(*window).LabelTempSet->text(), QString::fromUtf8(text));
  }
}

// The value splits into value/60 and value%60, each padded to two digits. The first part grows
// past 99 (65535 is 1092*60+15, so 1092:15). A negative value puts a minus before the text of its
// size: -90 gives -01:30.
TEST_F(StartTest, TimeTexts) {
  auto window = Open();
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "00:00"},       {59, "00:59"},   {60, "01:00"},
               {630, "10:30"},     {5999, "99:59"}, {6000, "100:00"},
               {65535, "1092:15"}, {-30, "-00:30"}, {-90, "-01:30"}};
  for (const auto& c : cases)
    EXPECT_EQ(window->TimeValToStr(c.value), QString::fromLatin1(c.text)) << c.value;
}

// ---- the live view ---------------------------------------------------------------------------

namespace {

// Full-alpha ARGB values, so they compare equal to the colours the view sets.
const QColor kGreenYellow = QColor::fromRgba(0xFFADFF2F);
const QColor kRed = QColor::fromRgba(0xFFFF0000);
const QColor kDimGrey = QColor::fromRgba(0xFF696969);  // the link lamp
const QColor kGrey = QColor::fromRgba(0xFF808080);     // the indicators' texts
const QColor kForestGreen = QColor::fromRgba(0xFF228B22);
const QColor kOrange = QColor::fromRgba(0xFFFFA500);

}  // namespace

// The cases run in order and the later ones depend on the earlier: the timeout and ID rows expect
// the grey left by the PORT_IDLE row. Each case sets the client's connected flag and the port's
// shown error before the report.
TEST_F(StartTest, LinkIndicatorsAndStatusFollowTheReport) {
  auto window = Open();
  const struct {
    TPortStatus state;
    TPortError error;
    bool connected;
    QColor q250, conn, tx, rx;
    const char* status;  // nullptr: unchanged
  } cases[] = {
      {PORT_STOP, ERR_NONE, true, kRed, kDimGrey, kGrey, kGrey, "..."},
      {PORT_TRANS, ERR_NONE, true, kGreenYellow, kGreenYellow, kGreenYellow, kForestGreen, "..."},
      {PORT_REC, ERR_NONE, true, kGreenYellow, kGreenYellow, kForestGreen, kGreenYellow, "..."},
      {PORT_TRANS, ERR_TRANS, true, kGreenYellow, kGreenYellow, kRed, kForestGreen, "Tx Error"},
      {PORT_ERROR, ERR_NOT_CONNECTED, false, kGreenYellow, kRed, kOrange, kOrange,
       "TCP NOT Connected"},
      {PORT_ERROR, ERR_REC, true, kGreenYellow, kGreenYellow, kOrange, kRed, "Rx Error"},
      {PORT_IDLE, ERR_REC, true, kGreenYellow, kGreenYellow, kGrey, kGrey, "Rx Error"},
      // An error without a mark keeps the indicators as the last report left them.
      {PORT_ERROR, ERR_TIMEOUT, true, kGreenYellow, kGreenYellow, kGrey, kGrey, "TCP Timeout"},
      {PORT_COMPLETE, ERR_ID, true, kGreenYellow, kGreenYellow, kGrey, kGrey, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.state) << "/" << int(c.error));
    environment.client->connected = c.connected;
    environment.port->shownError = c.error;
    // Captured so that a case with a null status can check that the label kept its previous text.
    const QString before = Controls(*window).StatusLabel->text();
    window->PortTrans(c.state);
    EXPECT_EQ(FontColor(Controls(*window).LabQ250Stat), c.q250);
    EXPECT_EQ(Controls(*window).RectConnStatus->fillColor(), c.conn);
    EXPECT_EQ(FontColor(Controls(*window).LabTx), c.tx);
    EXPECT_EQ(FontColor(Controls(*window).LabRx), c.rx);
    EXPECT_EQ(Controls(*window).StatusLabel->text(),
              c.status ? QString::fromLatin1(c.status) : before);
  }
}

TEST_F(StartTest, RegisterImageIsShownOnEveryReport) {
  auto window = Open();
  TRegisterImage& sauna = window->Remote().Port().Image();

  // Before the first reply: an all-zero image, which holds no readings and shows none.
  window->PortTrans(PORT_IDLE);
  // An all-zero image shows index 10, dashes for temperature and times, and an empty pie. The
  // device buttons are disabled while the mode button stays enabled, the type is empty and the
  // version reads 0.00.
  EXPECT_EQ(Controls(*window).LEDDisp1->imageIndex(), 10);
  EXPECT_EQ(Controls(*window).LabelTempSet->text(), QString::fromUtf8("--°C"));
  EXPECT_EQ(Controls(*window).LabWorkTimer->text(), QStringLiteral("--:--"));
  EXPECT_EQ(Controls(*window).LabSetWorkTime->text(), QStringLiteral("--:--"));
  EXPECT_EQ(Controls(*window).PieWorkTimer->endAngle(), 0.0);
  EXPECT_FALSE(Controls(*window).BtLight2SS->isEnabled());
  EXPECT_FALSE(Controls(*window).BtAromaSS->isEnabled());
  EXPECT_FALSE(Controls(*window).BtVentSS->isEnabled());
  EXPECT_TRUE(Controls(*window).BtSaunaMode->isEnabled());
  EXPECT_EQ(Controls(*window).LabConType->text(), QString());
  EXPECT_EQ(Controls(*window).LabConVersion->text(), QStringLiteral("0.00"));
  for (TRectangle* lamp :
       {Controls(*window).LampHeater, Controls(*window).LampLight1, Controls(*window).LampLight2,
        Controls(*window).LampVent, Controls(*window).LampAroma}) {
    EXPECT_EQ(lamp->fillKind(), TRectangle::FillSolid);
    EXPECT_EQ(lamp->fillColor().alpha(), 0);
  }

  // Register 15 = 853 drives the digits 8 and 5. Register 14 = 800 gives 80°C. Registers 118 = 30
  // and 55 = 120 give 00:30 and 02:00, and the pie angle 30/120*360 = 90. Registers 41 to 43
  // enable the three device buttons. Register 101 = 0x255 is shown as 2.55.
  sauna.WriteTableREG(15, 853);
  sauna.WriteTableREG(14, 800);
  sauna.WriteTableREG(118, 30);
  sauna.WriteTableREG(55, 120);
  sauna.WriteTableREG(41, 1);
  sauna.WriteTableREG(42, 1);
  sauna.WriteTableREG(43, 1);
  sauna.WriteTableREG(40, 20);
  sauna.WriteTableREG(46, 2);
  sauna.WriteTableREG(100, 50);
  sauna.WriteTableREG(101, 0x255);
  // Bits 42 and 47 switch the light 1 and ventilation lamps to a gradient fill and their buttons
  // to ImageListKR; the other lamps stay solid with ImageListBR.
  sauna.WriteTableBIT(42, true);  // light 1
  sauna.WriteTableBIT(47, true);  // ventilation
  window->PortTrans(PORT_COMPLETE);
  EXPECT_EQ(Controls(*window).LEDDisp2->imageIndex(), 8);
  EXPECT_EQ(Controls(*window).LEDDisp3->imageIndex(), 5);
  EXPECT_EQ(Controls(*window).LabelTempSet->text(), QString::fromUtf8("80°C"));
  EXPECT_EQ(Controls(*window).LabWorkTimer->text(), QStringLiteral("00:30"));
  EXPECT_EQ(Controls(*window).LabSetWorkTime->text(), QStringLiteral("02:00"));
  EXPECT_EQ(Controls(*window).PieWorkTimer->endAngle(), 90.0);
  EXPECT_TRUE(Controls(*window).BtLight2SS->isEnabled());
  EXPECT_TRUE(Controls(*window).BtAromaSS->isEnabled());
  EXPECT_TRUE(Controls(*window).BtVentSS->isEnabled());
  EXPECT_FALSE(Controls(*window).BtSaunaMode->isEnabled());
  EXPECT_EQ(Controls(*window).BtSaunaMode->imageIndex(), 2);
  EXPECT_EQ(Controls(*window).BtHeaterSS->imageIndex(), 2);
  EXPECT_EQ(Controls(*window).LabConType->text(), QStringLiteral("K52"));
  EXPECT_EQ(Controls(*window).LabConVersion->text(), QStringLiteral("2.55"));
  const struct {
    TRectangle* lamp;
    TPictureButton* button;
    bool on;
  } lamps[] = {{Controls(*window).LampHeater, Controls(*window).BtHeaterSS, false},
               {Controls(*window).LampLight1, Controls(*window).BtLight1SS, true},
               {Controls(*window).LampLight2, Controls(*window).BtLight2SS, false},
               {Controls(*window).LampVent, Controls(*window).BtVentSS, true},
               {Controls(*window).LampAroma, Controls(*window).BtAromaSS, false}};
  for (const auto& l : lamps) {
    SCOPED_TRACE(l.lamp->objectName().toStdString());
    EXPECT_EQ(l.lamp->fillKind(), l.on ? TRectangle::FillGradient : TRectangle::FillSolid);
    EXPECT_EQ(l.button->imageList(),
              l.on ? QStringLiteral("ImageListKR") : QStringLiteral("ImageListBR"));
  }

  // No limit at a full turn; an unknown type empties the label; no division by a zero time.
  sauna.WriteTableREG(118, 120);
  sauna.WriteTableREG(55, 60);
  sauna.WriteTableREG(100, 52);
  window->PortTrans(PORT_STOP);
  EXPECT_EQ(Controls(*window).PieWorkTimer->endAngle(), 720.0);
  EXPECT_EQ(Controls(*window).LabConType->text(), QString());
  // With a zero set time the angle falls back to 0 instead of dividing by zero.
  sauna.WriteTableREG(55, 0);
  window->PortTrans(PORT_STOP);
  EXPECT_EQ(Controls(*window).PieWorkTimer->endAngle(), 0.0);
}

// The window still opens, using the default address. A non-modal notice named SettingsNotice names
// both the settings path and the .bad path.
TEST_F(StartTest, UnreadableSettingsAreReportedAndKeptAsBad) {
  const QByteArray unreadable =
      "<TepoSauna_Config><Records>5</Records>"
      "<ServerTCP-IP>Sauna 90\xb0</ServerTCP-IP></TepoSauna_Config>";
  {
    QFile file(environment.SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unreadable);
  }
  auto window = Open();
  auto* notice = window->findChild<QMessageBox*>(QStringLiteral("SettingsNotice"));
  ASSERT_NE(notice, nullptr);
  const QString bad = environment.SettingsPath() + QStringLiteral(".bad");
  EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(environment.SettingsPath())));
  EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(bad)))
      << notice->text().toStdString();
  EXPECT_EQ(Controls(*window).EditTCP_IPNum->text(), QStringLiteral("192.168.0.222"));
  // Visibility is polled with WaitFor rather than checked at once.
  EXPECT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  EXPECT_FALSE(notice->isModal());
  notice->close();

  // Destroying the window writes the settings. Only after that are the .bad copy, which must keep
  // the original bytes, and the rewritten default file checked.
  window.reset();
  EXPECT_EQ(ReadFile(bad), unreadable);
  EXPECT_TRUE(ReadFile(environment.SettingsPath()).contains("<ServerTCP-IP>192.168.0.222<"));
}

// Each presence register enables its own device button, and no other.
TEST_F(StartTest, PresenceRegistersEnableTheirOwnDevice) {
  // Each pass sets one presence register to 1 and the others to 0, then redraws. Only the matching
  // button may be enabled, which shows register 41 drives the aroma button, 42 the ventilation and
  // 43 light 2.
  auto window = Open();
  TRegisterImage& sauna = window->Remote().Port().Image();
  const struct {
    int reg;
    TPictureButton* button;
  } devices[] = {{41, Controls(*window).BtAromaSS},
                 {42, Controls(*window).BtVentSS},
                 {43, Controls(*window).BtLight2SS}};
  for (const auto& present : devices) {
    SCOPED_TRACE(present.reg);
    for (const auto& d : devices)
      sauna.WriteTableREG(d.reg, d.reg == present.reg ? 1 : 0);
    window->PortTrans(PORT_STOP);
    for (const auto& d : devices)
      EXPECT_EQ(d.button->isEnabled(), d.reg == present.reg) << d.reg;
  }
}
