// Closing the window while a plan needs the program: into the tray (its availability and icon
// put in by the test, the offscreen platform has none) or, without a tray, a question whether to
// go on in the background; quitting with a plan pending asks whether to cancel it. With nothing
// pending, closing ends the program as always. The window is the program's own, so its settings
// are seen to be saved when it goes to the background.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "BackgroundKeeper.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

class BackgroundKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  // A window and its keeper, as the program makes them; again for each case that quits.
  void Build() {
    keeper.reset();
    window.reset();
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              false);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    TBackgroundKeeper::THooks hooks;
    hooks.trayAvailable = [this] { return trayAvailable; };
    hooks.showTray = [this](bool visible) { trayVisible = visible; };
    hooks.quit = [this] { ++quits; };
    keeper = std::make_unique<TBackgroundKeeper>(window.get(), hooks);
    keeper->SetKeepRunning([this] { return pending; });
    keeper->SetCancelPlan([this] {
      ++cancels;
      pending = false;
    });
    // As the program wires them.
    QObject::connect(keeper.get(), &TBackgroundKeeper::WentToBackground, window.get(),
                     &TMainWindow::SaveSettings);
    window->show();
  }

  void TearDown() override {
    keeper.reset();  // closes any question it left open
    window.reset();
  }

  // Whether act, done inside the application's event loop, ends that loop the way the program
  // ends when its last window closes (Qt tells that only while the loop runs).
  static bool EndsTheProgram(const std::function<void()>& act) {
    bool ends = false;
    QObject context;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &context, [&] { ends = true; });
    QTimer::singleShot(0, &context, [&] {
      act();
      QCoreApplication::quit();
    });
    QApplication::exec();
    return ends;
  }

  QString SavedSettings() const {
    QFile file(environment.SettingsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // Answers the open question with the button of that text; false when there is none.
  bool Answer(const char* text) {
    QMessageBox* box = keeper->Question();
    if (!box || !box->isVisible()) return false;
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == QString::fromUtf8(text)) {
        button->click();
        QCoreApplication::processEvents();
        return true;
      }
    }
    ADD_FAILURE() << "no button " << text;
    box->close();
    return false;
  }

  TestWindowEnvironment environment;
  std::unique_ptr<TMainWindow> window;
  std::unique_ptr<TBackgroundKeeper> keeper;
  bool trayAvailable = true;
  bool trayVisible = false;
  bool pending = false;
  int quits = 0;
  int cancels = 0;
};

TEST_F(BackgroundKeeperTest, WithNothingPendingClosingTheWindowEndsTheProgramAsBefore) {
  for (bool tray : {true, false}) {
    SCOPED_TRACE(tray);
    trayAvailable = tray;
    window->show();
    EXPECT_TRUE(EndsTheProgram([&] { window->close(); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(keeper->InBackground());
    EXPECT_FALSE(trayVisible);
    EXPECT_EQ(keeper->Question(), nullptr);
  }
}

TEST_F(BackgroundKeeperTest, WithAPlanPendingTheWindowGoesToTheTrayAndItsMenuServes) {
  pending = true;
  Controls(*window).EditTCP_IPNum->setText(QStringLiteral("127.0.0.9"));  // typed, never started
  EXPECT_FALSE(EndsTheProgram([&] { window->close(); }));
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(trayVisible);
  EXPECT_TRUE(keeper->InBackground());
  EXPECT_EQ(keeper->Question(), nullptr);
  EXPECT_EQ(quits, 0);
  // Saved as at every close of the window, though the program runs on.
  EXPECT_TRUE(SavedSettings().contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>"));

  QStringList entries;
  for (QAction* action : keeper->TrayMenu()->actions())
    if (!action->isSeparator()) entries << action->text();
  EXPECT_EQ(entries, (QStringList{QStringLiteral("Pokaż"), QStringLiteral("Anuluj plan"),
                                  QStringLiteral("Zakończ")}));
  EXPECT_TRUE(keeper->CancelPlanAction()->isEnabled());

  keeper->ShowAction()->trigger();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(trayVisible);
  EXPECT_FALSE(keeper->InBackground());

  window->close();
  ASSERT_TRUE(trayVisible);
  keeper->CancelPlanAction()->trigger();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(keeper->CancelPlanAction()->isEnabled());
  EXPECT_TRUE(trayVisible);  // the program stays until it is told to quit

  // Nothing pending any more: quitting asks nothing.
  keeper->QuitAction()->trigger();
  EXPECT_EQ(keeper->Question(), nullptr);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(trayVisible);
  EXPECT_EQ(cancels, 1);
}

TEST_F(BackgroundKeeperTest, QuittingWithAPlanPendingAsksWhetherToCancelIt) {
  const struct {
    const char* answer;
    int cancels;
    int quits;
  } cases[] = {
      {"Anuluj plan i zakończ", 1, 1},
      {"Zakończ, zachowaj plan", 0, 1},
      {"Nie kończ", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Build();
    pending = true;
    cancels = quits = 0;
    window->close();
    ASSERT_TRUE(keeper->InBackground());
    keeper->QuitAction()->trigger();
    ASSERT_NE(keeper->Question(), nullptr);
    EXPECT_EQ(quits, 0);
    // A second quit while the question is open asks nothing more.
    QMessageBox* question = keeper->Question();
    keeper->QuitAction()->trigger();
    EXPECT_EQ(keeper->Question(), question);

    bool answered = false;
    // Only the quit hook ends the program: the closing question, the only window, does not.
    EXPECT_FALSE(EndsTheProgram([&] { answered = Answer(c.answer); }));
    ASSERT_TRUE(answered);
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(quits, c.quits);
    EXPECT_EQ(trayVisible, c.quits == 0);
    EXPECT_EQ(keeper->Question(), nullptr);
  }
}

// Quitting while the plan heats says what becomes of the heater, switching it off by default; the
// program ends only once the switch-off's fate is known.
TEST_F(BackgroundKeeperTest, QuittingWhileThePlanHeatsOffersToSwitchTheHeaterOff) {
  const struct {
    const char* answer;  // null: Enter, the default
    int switchOffs;
    int quitsAtOnce;
  } cases[] = {
      {nullptr, 1, 0},
      {"Wyłącz piec i zakończ", 1, 0},
      {"Zakończ, piec zostaje włączony", 0, 1},
      {"Nie kończ", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "Enter");
    Build();
    pending = true;
    cancels = quits = 0;
    int switchOffs = 0;
    std::function<void()> fateKnown;
    keeper->SetHeating([] { return true; },
                       [&](std::function<void()> done) {
                         ++switchOffs;
                         fateKnown = std::move(done);
                       });
    keeper->Quit();
    QMessageBox* question = keeper->Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), QStringLiteral("Sauna grzeje się według planu."));
    ASSERT_NE(question->defaultButton(), nullptr);
    EXPECT_EQ(question->defaultButton()->text(), QStringLiteral("Wyłącz piec i zakończ"));
    if (c.answer) {
      ASSERT_TRUE(Answer(c.answer));
    } else {
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(question, &enter);
      ASSERT_TRUE(WaitFor([&] { return keeper->Question() == nullptr; }));
    }
    EXPECT_EQ(switchOffs, c.switchOffs);
    EXPECT_EQ(cancels, 0);  // the plan is never dropped with the heater left unsaid
    EXPECT_EQ(quits, c.quitsAtOnce);
    if (fateKnown) {
      fateKnown();
      EXPECT_EQ(quits, 1);
    }
  }
}

TEST_F(BackgroundKeeperTest, WithoutATrayClosingAsksWhetherToRunInTheBackground) {
  trayAvailable = false;
  pending = true;

  // "Nie zamykaj": the window stays as it was.
  window->close();
  ASSERT_NE(keeper->Question(), nullptr);
  QMessageBox* question = keeper->Question();
  window->close();  // a second close while it is open asks nothing more
  EXPECT_EQ(keeper->Question(), question);
  ASSERT_TRUE(Answer("Nie zamykaj"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(keeper->InBackground());

  // "Działaj w tle": the window goes, the program stays, without an icon.
  ASSERT_EQ(keeper->Question(), nullptr);
  window->close();
  bool answered = false;
  EXPECT_FALSE(EndsTheProgram([&] { answered = Answer("Działaj w tle"); }));
  ASSERT_TRUE(answered);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(keeper->InBackground());
  EXPECT_FALSE(trayVisible);
  EXPECT_EQ(quits, 0);
  // A second start of the program brings it back.
  keeper->ShowWindow();
  EXPECT_TRUE(window->isVisible());

  // "Zakończ": the question of quitting with a plan pending follows.
  ASSERT_EQ(keeper->Question(), nullptr);
  window->close();
  ASSERT_TRUE(Answer("Zakończ"));
  ASSERT_TRUE(Answer("Zakończ, zachowaj plan"));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(cancels, 0);
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
