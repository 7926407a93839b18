// The connection page (start and stop of polling, refused connection texts, the address edit's
// enabled state), the navigation bar's look of that page, and the device commands, driven by
// mouse clicks on a window whose port runs on a fake client and a fake timer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "FakeController.h"
#include "FontColor.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

const QColor kRed = QColor::fromRgba(0xFFFF4040);
const QColor kGreen = QColor::fromRgba(0xFF00A000);

// One window, its settings pointing at 127.0.0.1:1502, with a fake controller behind the fake
// client. Records which slot each request that went out came from.
struct ConnWindow {
  explicit ConnWindow(bool pollingAtStart) {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              pollingAtStart);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->show();
    client().server = [this](const QByteArray& request) {
      return std::vector<QByteArray>{controller.Answer(request)};
    };
    QObject::connect(&window->Remote(), &TSaunaRemote::report, [this](TPortStatus State) {
      if (State == PORT_TRANS) sentSlots.push_back(port().Slots().ActiveSlot());
    });
  }

  TModbusTcpPort& port() { return window->Remote().Port(); }
  FakeTcpClient& client() { return *environment.client; }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  // A check box reacts to clicks on its box and text, not on the empty rest of its width.
  void ClickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      environment.timer->Tick();
  }
  // Ticks until polling is off; false when it did not end within the given ticks.
  bool TicksUntilStopped(int most) {
    for (int i = 0; i < most && port().Polling(); ++i)
      environment.timer->Tick();
    return !port().Polling();
  }
  // Polling brought to live readings of a controller with every device; false when that did
  // not happen within 200 ticks.
  bool MakeLive() {
    controller.regs[SaunaMap::REG_CONFIG_TYPE] = 30;
    for (int reg : {SaunaMap::REG_HAS_AROMA, SaunaMap::REG_HAS_VENT, SaunaMap::REG_HAS_LIGHT2})
      controller.regs[reg] = 1;
    client().connected = true;
    for (int i = 0; i < 200 && !window->Remote().Live(); ++i)
      environment.timer->Tick();
    Ticks(18);  // a whole turn, so every reading is in
    return window->Remote().Live();
  }
  // Slots whose request was a write of the given command.
  std::vector<int> CommandSlots(int code) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < sentSlots.size() && i < environment.client->written.size(); ++i) {
      const QByteArray& frame = environment.client->written[i];
      if (frame[7] == 6 && FakeController::Word(frame, 10) == code) found.push_back(sentSlots[i]);
    }
    return found;
  }
  QMessageBox* MessageBox() { return window->findChild<QMessageBox*>(); }

  TestWindowEnvironment environment;
  FakeController controller;
  std::unique_ptr<TMainWindow> window;
  std::vector<int> sentSlots;
};

struct Look {
  bool ipEnabled, portEnabled;
  const char* label;
  QColor color;
};
const Look kRunningLook{false, false, "SERWER STOP", kRed};
const Look kStoppedLook{true, true, "SERWER START", kGreen};

void ExpectLook(TMainWindow& w, const Look& look) {
  EXPECT_EQ(Controls(w).EditTCP_IPNum->isEnabled(), look.ipEnabled);
  EXPECT_EQ(Controls(w).EditTCP_PortNum->isEnabled(), look.portEnabled);
  EXPECT_EQ(Controls(w).LabSSSerwer->text(), QLatin1String(look.label));
  EXPECT_EQ(FontColor(Controls(w).LabSSSerwer), look.color);
}

// The states in which the user may find the start/stop button.
enum class Polling { Off, On, StopPending, StopHonoured };

// A window brought into the given state, with the connection page open.
std::unique_ptr<ConnWindow> WindowIn(Polling state) {
  auto h = std::make_unique<ConnWindow>(state != Polling::Off);
  if (state != Polling::Off) {
    h->client().connected = true;
    h->Ticks(1);  // the first request is in flight
  }
  h->Click(Controls(*h->window).BtSelTabSettings);
  if (state == Polling::StopPending || state == Polling::StopHonoured)
    h->Click(Controls(*h->window).BtWiFiConnect);
  if (state == Polling::StopHonoured) {
    EXPECT_TRUE(h->TicksUntilStopped(3));
  }
  return h;
}

}  // namespace

// A click starts when polling is off, stops when it runs, and, while the stop is still pending,
// starts once the port has honoured the stop: a start right after a stop is never lost.
TEST(ConnectionPage, StartStopButtonByStartingState) {
  const struct {
    const char* name;
    Polling state;
    bool starts;  // else the click asks for a stop
  } cases[] = {{"polling off", Polling::Off, true},
               {"polling on", Polling::On, false},
               {"stop pending", Polling::StopPending, true},
               {"stop honoured", Polling::StopHonoured, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = WindowIn(c.state);
    TMainWindow& w = *h->window;
    TModbusTcpPort& port = h->port();
    // Texts typed meanwhile count only for a start.
    Controls(w).EditTCP_IPNum->setText(QStringLiteral("127.0.0.2"));
    Controls(w).EditTCP_PortNum->setText(QStringLiteral("1503"));
    h->client().connects.clear();

    h->Click(Controls(w).BtWiFiConnect);

    if (c.starts) {
      ExpectLook(w, kRunningLook);
      if (c.state == Polling::StopPending) {
        // The request in flight still gets its reply; the start waits for the stop.
        EXPECT_TRUE(port.StopRequested());
        EXPECT_EQ(port.Host(), QStringLiteral("127.0.0.1"));
        for (int i = 0; i < 5 && port.Host() != QStringLiteral("127.0.0.2"); ++i)
          h->Ticks(1);
        ExpectLook(w, kRunningLook);
      }
      EXPECT_TRUE(port.Polling());
      EXPECT_FALSE(port.StopRequested());
      EXPECT_EQ(port.Host(), QStringLiteral("127.0.0.2"));
      EXPECT_EQ(port.TcpPort(), 1503);
      EXPECT_EQ(h->client().connects, (std::vector<std::string>{"127.0.0.2:1503"}));
      // The first request after the start carries transaction identifier 1.
      h->client().written.clear();
      h->Ticks(1);
      ASSERT_FALSE(h->client().written.empty());
      EXPECT_EQ(h->client().written[0].left(2).toHex(), "0001");
    } else {
      ExpectLook(w, kStoppedLook);
      EXPECT_TRUE(port.Polling());
      EXPECT_TRUE(port.StopRequested());
      EXPECT_EQ(port.Host(), QStringLiteral("127.0.0.1"));
      EXPECT_EQ(port.TcpPort(), 1502);
      // The request in flight still gets its reply: the connection closes when the stop is
      // honoured.
      EXPECT_TRUE(h->client().connected);
      // Polling ends within three ticks and stays off, with no connection made again.
      EXPECT_TRUE(h->TicksUntilStopped(3));
      h->Ticks(25);
      EXPECT_EQ(port.Status(), PORT_STOP);
      EXPECT_FALSE(h->client().connected);
      EXPECT_TRUE(h->client().connects.empty());
      ExpectLook(w, kStoppedLook);
    }
  }
}

// Stop, start and stop again before the port has honoured the first stop: the start is dropped
// and polling stays off.
TEST(ConnectionPage, AStartWaitingForTheStopIsDroppedByTheNextClick) {
  auto h = WindowIn(Polling::StopPending);
  TMainWindow& w = *h->window;
  h->client().connects.clear();
  h->Click(Controls(w).BtWiFiConnect);
  ExpectLook(w, kRunningLook);
  h->Click(Controls(w).BtWiFiConnect);
  ExpectLook(w, kStoppedLook);
  EXPECT_TRUE(h->TicksUntilStopped(3));
  h->Ticks(25);
  EXPECT_FALSE(h->port().Polling());
  EXPECT_TRUE(h->client().connects.empty());
  ExpectLook(w, kStoppedLook);
}

TEST(ConnectionPage, BadConnectionTextIsRefusedWithAMessageThatStays) {
  const QString kBadPort = QString::fromUtf8("Błędny numer portu: podaj liczbę od 1 do 65535.");
  const QString kNoAddress = QString::fromUtf8("Brak adresu IP: wpisz adres serwera.");
  const struct {
    const char* ip;
    const char* port;
    QString message;  // empty: accepted
    const char* usedIp;
    int usedPort;
  } cases[] = {
      {"127.0.0.1", "", kBadPort, nullptr, 0},
      {"127.0.0.1", "50a", kBadPort, nullptr, 0},
      {"127.0.0.1", "70000", kBadPort, nullptr, 0},
      {"127.0.0.1", "-1", kBadPort, nullptr, 0},
      {"127.0.0.1", "0", kBadPort, nullptr, 0},
      {"127.0.0.1", "1.5", kBadPort, nullptr, 0},
      {"", "1503", kNoAddress, nullptr, 0},
      {"   ", "1503", kNoAddress, nullptr, 0},
      {"", "x", kNoAddress + "\n" + kBadPort, nullptr, 0},
      {" 127.0.0.2 ", " 1503 ", {}, "127.0.0.2", 1503},
      {"127.0.0.2", "65535", {}, "127.0.0.2", 65535},
      {"127.0.0.2", "1", {}, "127.0.0.2", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.ip + "' '" + c.port + "'");
    auto h = WindowIn(Polling::Off);
    TMainWindow& w = *h->window;
    Controls(w).EditTCP_IPNum->setText(QString::fromUtf8(c.ip));
    Controls(w).EditTCP_PortNum->setText(QString::fromUtf8(c.port));
    h->Click(Controls(w).BtWiFiConnect);

    if (c.message.isEmpty()) {
      EXPECT_TRUE(h->port().Polling());
      EXPECT_EQ(h->port().Host(), QLatin1String(c.usedIp));
      EXPECT_EQ(h->port().TcpPort(), c.usedPort);
      EXPECT_EQ(h->client().connects.size(), 1u);
      EXPECT_EQ(h->MessageBox(), nullptr);
      continue;
    }
    EXPECT_FALSE(h->port().Polling());
    ExpectLook(w, kStoppedLook);
    EXPECT_EQ(h->port().Host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(h->port().TcpPort(), 1502);
    EXPECT_TRUE(h->client().connects.empty());
    // The message stays while the port's ticks rewrite the status line, until the user acts.
    h->Ticks(3);
    QMessageBox* box = h->MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), c.message);
    EXPECT_FALSE(h->port().Polling());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return h->MessageBox() == nullptr; }, 2000));
  }
}

// Opening the page and the start/stop button set both edits; the address-choice boxes set the
// address edit alone. Whichever ran last decides.
TEST(ConnectionPage, AddressEditEnabledStateFollowsTheLastRoutine) {
  // T: open the page, M: open the main page, C / A: click "IP  Stałe" / "IP Wyszukaj
  // automatycznie", S: the start/stop button, H: ticks until a stop is honoured.
  const struct {
    bool pollingAtStart;
    const char* actions;
    bool ipEnabled, portEnabled;
  } cases[] = {
      {true, "", true, true},  // before the page is first opened: as loaded
      {true, "T", false, false},      {true, "TA", false, false},
      {true, "TAA", true, false},  // the fixed address checked again while polling runs
      {true, "TAS", true, true},   // the stop enables both, automatic search or not
      {true, "TSA", false, true},     {true, "TAMT", false, false},
      {true, "TASHMT", true, true},   {false, "TA", false, true},
      {false, "TAMT", true, true},  // opening the page enables both, automatic search or not
      {false, "TAS", false, false},   {false, "TASC", true, false},
      {false, "TASCSHT", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "polling " << c.pollingAtStart << " '" << c.actions << "'");
    ConnWindow h(c.pollingAtStart);
    TMainWindow& w = *h.window;
    for (const char* a = c.actions; *a; ++a) {
      switch (*a) {
        case 'T':
          h.Click(Controls(w).BtSelTabSettings);
          break;
        case 'M':
          h.Click(Controls(w).BtSelTabMain);
          break;
        case 'C':
          h.ClickBox(Controls(w).CheckBoxIPConst);
          break;
        case 'A':
          h.ClickBox(Controls(w).CheckBoxIPAuto);
          break;
        case 'S':
          h.Click(Controls(w).BtWiFiConnect);
          break;
        case 'H':
          EXPECT_TRUE(h.TicksUntilStopped(3));
          break;
      }
      EXPECT_NE(Controls(w).CheckBoxIPConst->isChecked(), Controls(w).CheckBoxIPAuto->isChecked());
    }
    EXPECT_EQ(Controls(w).EditTCP_IPNum->isEnabled(), c.ipEnabled);
    EXPECT_EQ(Controls(w).EditTCP_PortNum->isEnabled(), c.portEnabled);
  }
}

TEST(Navigation, TheConnectionPageShowsThePollingThatRunsAndNothingIsSent) {
  const struct {
    const char* name;
    Polling state;
    Look look;
  } cases[] = {{"polling off", Polling::Off, kStoppedLook},
               {"polling on", Polling::On, kRunningLook},
               // the button says what a click does: while the stop is pending, it starts
               {"stop pending", Polling::StopPending, kStoppedLook},
               {"stop honoured", Polling::StopHonoured, kStoppedLook}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = WindowIn(c.state);
    TMainWindow& w = *h->window;
    for (TPictureButton* bt :
         {Controls(w).BtSelTabMain, Controls(w).BtSelTabParam, Controls(w).BtSelTabSettings}) {
      h->Click(bt);
      EXPECT_EQ(Controls(w).TabControl->currentIndex(), bt->property("Tag").toInt());
    }
    EXPECT_EQ(w.TepoMode, TEPO_MODE_SETTINGS);
    ExpectLook(w, c.look);
    EXPECT_EQ(h->port().Slots().Count(), 5);
  }
}

TEST(DeviceCommands, EachButtonQueuesAOneShotWriteOfItsCodeToRegister2) {
  ConnWindow h(true);
  ASSERT_TRUE(h.MakeLive());
  TMainWindow& w = *h.window;
  const struct {
    TPictureButton* button;
    int code;
  } cases[] = {{Controls(w).BtHeaterSS, 110}, {Controls(w).BtLight1SS, 111},
               {Controls(w).BtLight2SS, 112}, {Controls(w).BtAromaSS, 115},
               {Controls(w).BtVentSS, 116},   {Controls(w).BtSaunaMode, 11}};
  int slot = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    h.Click(c.button);
    const TRequestSlots& s = h.port().Slots();
    ASSERT_EQ(s.Count(), slot);
    EXPECT_EQ(s.GetMode(slot), SLOT_MODE_SINGLE);
    EXPECT_EQ(s.GetStatus(slot), SLOT_STATUS_WAIT);
    EXPECT_EQ(s.GetSlaveAddr(slot), 1);
    EXPECT_EQ(s.GetFunctionCode(slot), 6);
    EXPECT_EQ(s.GetRegNum(slot), 2);
    EXPECT_EQ(s.GetRegValue(slot), c.code);
    EXPECT_TRUE(c.button->Pending());
    ++slot;
  }
}

// The lamp is part of its device button's face: a click on it is a click on the button.
TEST(DeviceCommands, AClickOnALampReachesItsButton) {
  ConnWindow h(true);
  ASSERT_TRUE(h.MakeLive());
  TMainWindow& w = *h.window;
  const struct {
    TRectangle* lamp;
    int code;
  } cases[] = {
      {Controls(w).LampHeater, 110}, {Controls(w).LampLight1, 111}, {Controls(w).LampAroma, 115}};
  int slot = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lamp->objectName().toStdString());
    // Through the window system, so the click goes to whatever lies under the pointer.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                      c.lamp->mapTo(&w, c.lamp->rect().center()));
    ASSERT_EQ(h.port().Slots().Count(), slot);
    EXPECT_EQ(h.port().Slots().GetRegValue(slot), c.code);
    ++slot;
  }
}

// While a command is on its way its button says so, and a second click on it sends nothing;
// the look ends when the lamp shows the change, or with a notice when the controller did not
// switch.
TEST(DeviceCommands, APendingCommandShowsOnItsButtonAndASecondClickIsIgnored) {
  for (const bool switches : {true, false}) {
    SCOPED_TRACE(switches ? "the controller switches" : "the controller does not switch");
    ConnWindow h(true);
    ASSERT_TRUE(h.MakeLive());
    h.controller.switchesDevices = switches;
    TMainWindow& w = *h.window;
    // As drawn on the window (through the button's shadow, which keeps the looks it drew).
    const auto look = [&w] {
      QCoreApplication::sendPostedEvents();
      return w
          .grab(QRect(Controls(w).BtLight1SS->mapTo(&w, QPoint()), Controls(w).BtLight1SS->size()))
          .toImage();
    };
    const QImage before = look();
    h.Click(Controls(w).BtLight1SS);
    h.Click(Controls(w).BtLight1SS);
    EXPECT_TRUE(Controls(w).BtLight1SS->Pending());
    EXPECT_NE(look(), before);  // the ring shows
    EXPECT_FALSE(Controls(w).BtLight1SS->accessibleDescription().isEmpty());
    EXPECT_EQ(h.port().Slots().Count(), 6);
    for (int i = 0; i < 100 && Controls(w).BtLight1SS->Pending(); ++i)
      h.Ticks(1);
    EXPECT_FALSE(Controls(w).BtLight1SS->Pending());
    EXPECT_EQ(h.controller.writes, 1);
    EXPECT_EQ(h.window->Remote().State().Light1, switches);
    EXPECT_EQ(Controls(w).StatusLabel->text() == QStringLiteral("Sterownik nie wykonał polecenia"),
              !switches);
  }
}

TEST(DeviceCommands, ButtonsTheLiveViewDisabledSendNothing) {
  ConnWindow h(false);
  TMainWindow& w = *h.window;
  // The register image says: no light 2, aroma or ventilation, and one heating type only.
  h.port().Image().WriteTableREG(SaunaMap::REG_CONFIG_TYPE, 10);
  h.Ticks(1);
  for (TPictureButton* bt : {Controls(w).BtLight2SS, Controls(w).BtAromaSS, Controls(w).BtVentSS,
                             Controls(w).BtSaunaMode}) {
    SCOPED_TRACE(bt->objectName().toStdString());
    EXPECT_FALSE(bt->isEnabled());
    h.Click(bt);
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
  }
  EXPECT_EQ(h.port().Slots().Count(), 5);
}

// A click while the link is down is refused on the status line and kept nowhere: starting the
// polling later sends nothing. Down means polling off, stopped, or no good reply yet.
TEST(DeviceCommands, ClicksWhileTheLinkIsDownAreRefusedAndNeverSentLater) {
  const struct {
    const char* name;
    Polling state;
  } cases[] = {{"polling off from the start", Polling::Off},
               {"polling on, no reply yet", Polling::On},
               {"after a stop", Polling::StopHonoured}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ConnWindow> h = WindowIn(c.state);
    TMainWindow& w = *h->window;
    h->client().server = nullptr;  // nothing answers yet
    h->Click(Controls(w).BtSelTabMain);
    h->Click(Controls(w).BtHeaterSS);
    h->Click(Controls(w).BtLight1SS);
    EXPECT_EQ(Controls(w).StatusLabel->text(),
              QStringLiteral("Brak połączenia – polecenie nie zostało wysłane"));
    EXPECT_FALSE(Controls(w).BtHeaterSS->Pending());
    EXPECT_EQ(h->port().Slots().Count(), 5);

    h->client().server = [&h](const QByteArray& request) {
      return std::vector<QByteArray>{h->controller.Answer(request)};
    };
    if (!h->port().Polling()) {
      h->Click(Controls(w).BtSelTabSettings);
      h->Click(Controls(w).BtWiFiConnect);
    }
    h->Ticks(60);
    EXPECT_TRUE(h->window->Remote().Live());
    EXPECT_EQ(h->controller.writes, 0);
  }
}
