// Typed addresses mean what they say: the host the port actually connects to for each address
// text, from the start button and from the program's start, host names looked up in the
// background (through the test's table, never the network), refused texts told in a message
// that stays, and the address saved without leading zeros.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "FakeController.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

const QString kBadAddress = QString::fromUtf8(
    "Błędny adres IP: podaj cztery liczby od 0 do 255 rozdzielone kropkami (np. 192.168.0.222) "
    "albo nazwę komputera.");
QString NoSuchName(const char* name) {
  return QString::fromUtf8(
             "Nie znaleziono adresu IPv4 komputera o nazwie %1: sprawdź nazwę albo wpisz adres IP.")
      .arg(QLatin1String(name));
}

struct TAddressCase {
  const char* typed;
  const char* connectedTo;  // the host of the one connect; null: refused
  const char* saved;        // the address record after shutdown
  QString message;          // for a refused text
};

// Accepted texts connect to the address they name; everything else is refused.
const TAddressCase kCases[] = {
    {"127.0.0.010", "127.0.0.10", "127.0.0.10", {}},  // decimal, never octal (127.0.0.8)
    {" 127.000.000.001 ", "127.0.0.1", "127.0.0.1", {}},
    {"127.0.0.255", "127.0.0.255", "127.0.0.255", {}},
    {"sauna", "127.0.0.5", "sauna", {}},                  // looked up
    {"q250.home.", "127.0.0.6", "q250.home", {}},         // a trailing dot
    {"ghost", nullptr, "ghost", NoSuchName("ghost")},     // not known
    {"v6only", nullptr, "v6only", NoSuchName("v6only")},  // no IPv4 address
    {"999.1.1.1", nullptr, "999.1.1.1", kBadAddress},
    {"127.0.0.256", nullptr, "127.0.0.256", kBadAddress},
    {"127.0.0.1:15500", nullptr, "127.0.0.1:15500", kBadAddress},
    {"127.1", nullptr, "127.1", kBadAddress},
    {"127.0.0", nullptr, "127.0.0", kBadAddress},
    {"127.0.0.0001", nullptr, "127.0.0.0001", kBadAddress},
    {"0x7f000001", nullptr, "0x7f000001", kBadAddress},  // the C library would read it as a host
    {"abc def", nullptr, "abc def", kBadAddress},
    {"http://127.0.0.1", nullptr, "http://127.0.0.1", kBadAddress},
};

class AddressWindow {
 public:
  // A window whose settings file holds the address, on port 1502; the fake resolver knows two
  // names on loopback and one with an IPv6 address only.
  AddressWindow(const char* address, bool pollingAtStart) {
    environment.resolver->table.insert(QStringLiteral("sauna"),
                                       {QHostAddress(QStringLiteral("127.0.0.5"))});
    environment.resolver->table.insert(
        QStringLiteral("q250.home"),
        {QHostAddress(QStringLiteral("::1")), QHostAddress(QStringLiteral("127.0.0.6"))});
    environment.resolver->table.insert(QStringLiteral("v6only"),
                                       {QHostAddress(QStringLiteral("::1"))});
    environment.WriteSettings(QString::fromUtf8(address), QStringLiteral("1502"), true, false,
                              pollingAtStart);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->show();
    Client().server = [this](const QByteArray& request) {
      return std::vector<QByteArray>{controller.Answer(request)};
    };
  }

  TModbusTcpPort& Port() { return window->Remote().Port(); }
  FakeTcpClient& Client() { return *environment.client; }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      environment.timer->Tick();
  }
  QMessageBox* MessageBox() { return window->findChild<QMessageBox*>(); }
  QByteArray SavedFile() {
    window.reset();
    QFile file(environment.SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // What the case expects after a start: the one connect, or none with the message on screen
  // (staying while the port ticks) and polling off.
  void ExpectOutcome(const TAddressCase& c) {
    Ticks(12);  // a start at program start connects within the port's supervision period
    if (c.connectedTo) {
      EXPECT_TRUE(Port().Polling());
      EXPECT_EQ(Client().connects,
                (std::vector<std::string>{std::string(c.connectedTo) + ":1502"}));
      EXPECT_EQ(MessageBox(), nullptr);
      return;
    }
    EXPECT_FALSE(Port().Polling());
    EXPECT_TRUE(Client().connects.empty());
    QMessageBox* box = MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(WaitFor([&] { return box->isVisible(); }, 2000));
    EXPECT_EQ(box->text(), c.message);
    EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
  }

  TestWindowEnvironment environment;
  FakeController controller;
  std::unique_ptr<TMainWindow> window;
};

}  // namespace

TEST(TypedAddress, TheStartButtonConnectsToTheAddressTheTextNames) {
  for (const TAddressCase& c : kCases) {
    SCOPED_TRACE(c.typed);
    AddressWindow h("127.0.0.1", false);
    QTest::mouseClick(Controls(*h.window).BtSelTabSettings, Qt::LeftButton);
    Controls(*h.window).EditTCP_IPNum->setText(QString::fromUtf8(c.typed));
    QTest::mouseClick(Controls(*h.window).BtWiFiConnect, Qt::LeftButton);
    h.ExpectOutcome(c);
    if (c.connectedTo) {
      EXPECT_EQ(h.Port().Host(), QLatin1String(c.connectedTo));
    }
    const QByteArray saved = h.SavedFile();
    EXPECT_TRUE(saved.contains("<ServerTCP-IP>" + QByteArray(c.saved) + "</ServerTCP-IP>"))
        << saved.constData();
  }
}

TEST(TypedAddress, TheProgramStartChecksTheSavedAddressAlike) {
  for (const TAddressCase& c : kCases) {
    SCOPED_TRACE(c.typed);
    AddressWindow h(c.typed, true);
    h.ExpectOutcome(c);
  }
}

// The window goes on while a name is looked up; the start/stop button drops the lookup, and its
// late answer starts nothing.
TEST(TypedAddress, ANameIsLookedUpInTheBackgroundAndTheButtonDropsIt) {
  AddressWindow h("sauna", false);
  h.environment.resolver->hold = true;
  QTest::mouseClick(Controls(*h.window).BtSelTabSettings, Qt::LeftButton);
  QTest::mouseClick(Controls(*h.window).BtWiFiConnect, Qt::LeftButton);
  EXPECT_EQ(h.environment.resolver->lookups, QStringList{QStringLiteral("sauna")});
  EXPECT_EQ(Controls(*h.window).LabSearchState->text(),
            QString::fromUtf8("Sprawdzam nazwę sauna…"));
  EXPECT_EQ(Controls(*h.window).LabSSSerwer->text(), QStringLiteral("SERWER STOP"));
  EXPECT_FALSE(Controls(*h.window).EditTCP_IPNum->isEnabled());
  h.Ticks(3);
  EXPECT_FALSE(h.Port().Polling());

  QTest::mouseClick(Controls(*h.window).BtWiFiConnect, Qt::LeftButton);  // dropped
  EXPECT_EQ(Controls(*h.window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
  h.environment.resolver->AnswerHeld();
  h.Ticks(20);
  EXPECT_FALSE(h.Port().Polling());
  EXPECT_TRUE(h.Client().connects.empty());

  QTest::mouseClick(Controls(*h.window).BtWiFiConnect, Qt::LeftButton);  // a new lookup, answered
  h.environment.resolver->AnswerHeld();
  EXPECT_TRUE(h.Port().Polling());
  EXPECT_EQ(h.Client().connects, (std::vector<std::string>{"127.0.0.5:1502"}));
  EXPECT_EQ(Controls(*h.window).LabSearchState->text(), QStringLiteral("sauna: adres 127.0.0.5"));
}
