// The automatic address search as the window runs it: started by the start/stop button or by
// the program start, searching 127.0.0.0/24 where the tests' servers listen, with its progress
// on the connection page and in the status line, and its three outcomes (one controller polled,
// a choice among several, a message when there is none). The port runs on a fake client, so a
// found address shows up as the port's connect.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "LoopbackServers.h"
#include "PaintCounter.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

using TKind = TLoopbackServer::TKind;

// The longest time the event loop went without serving a 5 ms timer.
class LoopStretch final {
 public:
  LoopStretch() {
    QObject::connect(&FTimer, &QTimer::timeout,
                     [this] { longestMs = std::max(longestMs, FClock.restart()); });
    FClock.start();
    FTimer.start(5);
  }
  qint64 longestMs = 0;

 private:
  QTimer FTimer;
  QElapsedTimer FClock;
};

class SearchWindow : public ::testing::Test {
 protected:
  // A server on 127.0.0.<host>; all of them share the port of the first.
  void Serve(int host, TKind kind, int type = 50, int firmware = 0x255) {
    servers.push_back(std::make_unique<TLoopbackServer>(kind, type, firmware));
    ASSERT_TRUE(servers.back()->Listen(QStringLiteral("127.0.0.%1").arg(host), port));
    port = servers.back()->Port();
  }

  // The window with the automatic address checked, searching the loopback /24.
  void Open(bool connectAuto, const QString& lastIp = QStringLiteral("127.0.0.1")) {
    environment.SearchLoopback();
    environment.WriteSettings(lastIp, QString::number(port ? port : 1502), false, true,
                              connectAuto);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(Controls(*window).BtSelTabSettings, Qt::LeftButton);
  }

  void ClickStart() { QTest::mouseClick(Controls(*window).BtWiFiConnect, Qt::LeftButton); }
  TModbusTcpPort& Port() { return window->Remote().Port(); }
  bool Searching() const { return Controls(*window).LabSearchState->text().startsWith("Szukam"); }
  bool Polls(const QString& address) {
    const std::string target = QStringLiteral("%1:%2").arg(address).arg(port).toStdString();
    const auto& connects = environment.client->connects;
    return Port().Polling() && Port().Host() == address &&
           std::find(connects.begin(), connects.end(), target) != connects.end();
  }
  QString SavedSettings() {
    QFile file(environment.SettingsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  std::vector<std::unique_ptr<TLoopbackServer>> servers;
  std::uint16_t port = 0;
  TestWindowEnvironment environment;
  std::unique_ptr<TMainWindow> window;
};

}  // namespace

// One controller among decoys (garbage, an unknown controller type, an exception, and one that
// never answers, which keeps the search busy for its reply time-out): found, polled, saved. The
// window keeps painting and taking clicks throughout.
TEST_F(SearchWindow, OneControllerAmongDecoysIsPolledAndSaved) {
  for (const bool atProgramStart : {false, true}) {
    SCOPED_TRACE(atProgramStart ? "program start" : "start button");
    servers.clear();
    port = 0;
    Serve(9, TKind::Controller);
    Serve(20, TKind::Garbage);
    Serve(30, TKind::Controller, 99);
    Serve(40, TKind::Exception);
    Serve(50, TKind::Silent);

    Open(atProgramStart);
    PaintCounter statusPaints(Controls(*window).StatusLabel);
    LoopStretch stretch;
    if (!atProgramStart) {
      EXPECT_FALSE(Port().Polling());
      EXPECT_TRUE(environment.client->connects.empty());
      ClickStart();
    }
    EXPECT_TRUE(Searching());
    EXPECT_FALSE(Port().Polling());  // the port stays off while the search runs
    EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER STOP"));
    EXPECT_EQ(Controls(*window).StatusLabel->text(), Controls(*window).LabSearchState->text());
    // The silent decoy holds the search for a second: meanwhile the progress shows and the
    // window takes a click.
    ASSERT_TRUE(
        WaitFor([&] { return Controls(*window).StatusLabel->text().endsWith("/254"); }, 2000));
    ASSERT_TRUE(WaitFor(
        [&] {
          return Controls(*window).StatusLabel->text().startsWith(QString::fromUtf8("Szukam… 25"));
        },
        2000));
    EXPECT_TRUE(Searching());
    QTest::mouseClick(Controls(*window).BtSelTabMain, Qt::LeftButton);
    EXPECT_EQ(Controls(*window).TabControl->currentWidget(), Controls(*window).TabPanel);
    EXPECT_TRUE(Searching());

    ASSERT_TRUE(WaitFor([&] { return Polls(QStringLiteral("127.0.0.9")); }, 3000));
    EXPECT_EQ(Controls(*window).EditTCP_IPNum->text(), QStringLiteral("127.0.0.9"));
    EXPECT_FALSE(Controls(*window).EditTCP_IPNum->isEnabled());
    EXPECT_EQ(Controls(*window).LabSearchState->text(), QStringLiteral("Znaleziono: 127.0.0.9"));
    EXPECT_EQ(environment.client->connects.size(), 1u);
    EXPECT_GT(statusPaints.Total(), 1);
    // A wait for the silent decoy's answer on the UI thread would hold it for a second.
    EXPECT_LT(stretch.longestMs, 500);
    environment.timer->Tick();
    EXPECT_EQ(Controls(*window).StatusLabel->text(), QStringLiteral("..."));  // the port's again

    window.reset();
    EXPECT_TRUE(SavedSettings().contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>"))
        << SavedSettings().toStdString();
  }
}

// The address that worked last time (the address edit's, saved as record 1) is tried first, so
// it heads the choice too.
TEST_F(SearchWindow, TheLastKnownAddressIsTriedFirst) {
  Serve(9, TKind::Controller);
  Serve(200, TKind::Controller);
  Open(false, QStringLiteral("127.0.0.200"));
  ClickStart();
  QTreeWidget* list = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (list = window->findChild<QTreeWidget*>("ControllerList")); }, 3000));
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("127.0.0.200"));
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
}

TEST_F(SearchWindow, NoneFoundLeavesPollingOffAndTellsTheUserUntilTheyAct) {
  Serve(20, TKind::Garbage);
  Open(false);
  ClickStart();
  QMessageBox* box = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] { return (box = window->findChild<QMessageBox*>("SearchNotice")) && box->isVisible(); },
      3000));
  EXPECT_TRUE(box->text().contains(QString::number(port))) << box->text().toStdString();
  EXPECT_FALSE(Port().Polling());
  EXPECT_TRUE(environment.client->connects.empty());
  EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
  EXPECT_EQ(Controls(*window).LabSearchState->text(), QStringLiteral("Nie znaleziono sterownika."));
  EXPECT_EQ(Controls(*window).EditTCP_IPNum->text(), QStringLiteral("127.0.0.1"));
  // It stays, the window going on behind it, until the user closes it.
  for (int i = 0; i < 5; ++i)
    environment.timer->Tick();
  WaitFor([] { return false; }, 300);
  ASSERT_TRUE(box->isVisible());
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return !window->findChild<QMessageBox*>("SearchNotice"); }, 2000));
  EXPECT_FALSE(Port().Polling());
}

// Two controllers: the user picks one from the list (address, type, firmware), or none.
TEST_F(SearchWindow, SeveralFoundTheUserChoosesOne) {
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "the second one chosen" : "cancelled");
    servers.clear();
    port = 0;
    Serve(9, TKind::Controller);
    Serve(77, TKind::Controller, 70, 0x100);
    Open(false);
    ClickStart();
    QDialog* choice = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          return (choice = window->findChild<QDialog*>("ControllerChoice")) && choice->isVisible();
        },
        3000));
    EXPECT_FALSE(Port().Polling());
    auto* list = choice->findChild<QTreeWidget*>("ControllerList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const auto row = [&](int i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      return QStringList{item->text(0), item->text(1), item->text(2)};
    };
    EXPECT_EQ(row(0), (QStringList{"127.0.0.9", "K52", "2.55"}));
    EXPECT_EQ(row(1), (QStringList{"127.0.0.77", "KR46", "1.00"}));

    auto* buttons = choice->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    if (choose) {
      const QRect second = list->visualItemRect(list->topLevelItem(1));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
      QTest::mouseClick(buttons->buttons().at(0), Qt::LeftButton);  // "Połącz"
      ASSERT_TRUE(WaitFor([&] { return Polls(QStringLiteral("127.0.0.77")); }, 2000));
      EXPECT_EQ(Controls(*window).EditTCP_IPNum->text(), QStringLiteral("127.0.0.77"));
    } else {
      QTest::mouseClick(buttons->buttons().at(1), Qt::LeftButton);  // "Anuluj"
      WaitFor([] { return false; }, 200);
      EXPECT_FALSE(Port().Polling());
      EXPECT_TRUE(environment.client->connects.empty());
      EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
    }
    EXPECT_TRUE(WaitFor([&] { return !window->findChild<QDialog*>("ControllerChoice"); }, 2000));
    window.reset();
  }
}

// The start/stop button stops a search under way: nothing more is reported or polled.
TEST_F(SearchWindow, StoppedHalfWayByTheSameButton) {
  Serve(5, TKind::Silent);  // holds the search for its reply time-out
  Serve(150, TKind::Controller);
  Open(false);
  ClickStart();
  ASSERT_TRUE(
      WaitFor([&] { return Controls(*window).StatusLabel->text().endsWith("/254"); }, 2000));
  ASSERT_TRUE(Searching());
  ClickStart();
  EXPECT_FALSE(Searching());
  EXPECT_EQ(Controls(*window).LabSearchState->text(), QStringLiteral("Wyszukiwanie przerwane."));
  EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
  EXPECT_EQ(Controls(*window).StatusLabel->text(), QStringLiteral("..."));
  WaitFor([] { return false; }, TLinkSearch::REPLY_TIMEOUT_MS + 300);
  EXPECT_EQ(Controls(*window).LabSearchState->text(), QStringLiteral("Wyszukiwanie przerwane."));
  EXPECT_FALSE(Port().Polling());
  EXPECT_TRUE(environment.client->connects.empty());
  EXPECT_FALSE(window->findChild<QMessageBox*>("SearchNotice"));
  EXPECT_FALSE(window->findChild<QDialog*>("ControllerChoice"));

  // The next click searches anew and finds it.
  ClickStart();
  EXPECT_TRUE(WaitFor([&] { return Polls(QStringLiteral("127.0.0.150")); }, 3000));
}

// The controller chosen from several is remembered, also across a restart through the settings
// file: the choice is asked once, not again while the chosen one answers, and again once it no
// longer does.
TEST_F(SearchWindow, TheChosenControllerIsRememberedWhileItAnswers) {
  Serve(9, TKind::Controller);
  Serve(77, TKind::Controller, 70, 0x100);
  Open(false);
  const auto choiceShown = [&] {
    auto* choice = window->findChild<QDialog*>("ControllerChoice");
    return choice && choice->isVisible() ? choice : nullptr;
  };
  ClickStart();
  QDialog* choice = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (choice = choiceShown()); }, 3000));
  auto* list = choice->findChild<QTreeWidget*>("ControllerList");
  list->setCurrentItem(list->topLevelItem(1));
  QTest::mouseClick(choice->findChild<QDialogButtonBox*>()->buttons().at(0), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return Polls(QStringLiteral("127.0.0.77")); }, 2000));
  window.reset();
  EXPECT_TRUE(SavedSettings().contains("<ServerTCP-ChosenIP>127.0.0.77</ServerTCP-ChosenIP>"))
      << SavedSettings().toStdString();

  // The next start, from the saved file (its last known address is the chosen one too): both
  // answer, the chosen one is polled without asking.
  window = std::make_unique<TMainWindow>(nullptr, environment.Make());
  window->show();
  QTest::mouseClick(Controls(*window).BtSelTabSettings, Qt::LeftButton);
  ClickStart();
  ASSERT_TRUE(WaitFor([&] { return Polls(QStringLiteral("127.0.0.77")); }, 3000));
  EXPECT_EQ(choiceShown(), nullptr);
  EXPECT_EQ(Controls(*window).LabSearchState->text(), QStringLiteral("Znaleziono: 127.0.0.77"));

  // Stopped; the chosen one is gone, two others answer: asked again.
  ClickStart();
  for (int i = 0; i < 5 && Port().Polling(); ++i)
    environment.timer->Tick();
  ASSERT_FALSE(Port().Polling());
  servers.erase(servers.begin() + 1);
  Serve(30, TKind::Controller);
  ClickStart();
  ASSERT_TRUE(WaitFor([&] { return (choice = choiceShown()); }, 3000));
  list = choice->findChild<QTreeWidget*>("ControllerList");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("127.0.0.9"));
  EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("127.0.0.30"));
  EXPECT_FALSE(Port().Polling());
}
