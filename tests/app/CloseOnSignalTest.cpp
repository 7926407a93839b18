// The end of a desktop session, a closed terminal or Ctrl+C saves the settings like a close,
// and ends the program even while a plan would keep it in the background: no question, no tray.
#include <gtest/gtest.h>

#include <QFile>
#include <csignal>
#include <memory>

#include "BackgroundKeeper.h"
#include "CloseOnSignal.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

#ifdef Q_OS_UNIX
TEST(CloseOnSignal, EachSignalEndsTheProgramSoTheConnectionPageIsSaved) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    for (bool tray : {true, false}) {
      SCOPED_TRACE(testing::Message() << "signal " << sig << (tray ? " tray" : " no tray"));
      TestWindowEnvironment environment;
      environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                                false);
      auto window = std::make_unique<TMainWindow>(nullptr, environment.Make());
      int quits = 0;
      bool trayVisible = false;
      TBackgroundKeeper::THooks hooks;
      hooks.trayAvailable = [tray] { return tray; };
      hooks.showTray = [&trayVisible](bool visible) { trayVisible = visible; };
      hooks.quit = [&quits] { ++quits; };
      auto keeper = std::make_unique<TBackgroundKeeper>(window.get(), hooks);
      keeper->SetKeepRunning([] { return true; });  // a plan pending
      window->show();
      CloseOnTerminationSignals(window.get(), [&keeper] { keeper->QuitNow(); });
      Controls(*window).EditTCP_IPNum->setText(
          QStringLiteral("127.0.0.9"));  // typed, never started

      std::raise(sig);
      EXPECT_TRUE(WaitFor([&] { return quits == 1; }));
      EXPECT_FALSE(window->isVisible());
      EXPECT_EQ(keeper->Question(), nullptr);
      EXPECT_FALSE(trayVisible);
      keeper.reset();
      window.reset();  // as when the event loop has ended
      QFile file(environment.SettingsPath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_TRUE(file.readAll().contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>"));
    }
  }
}
#endif
