// The end of a desktop session, a closed terminal or Ctrl+C saves the settings like a close.
#include <gtest/gtest.h>

#include <QFile>
#include <csignal>
#include <memory>

#include "CloseOnSignal.h"
#include "TestWindow.h"
#include "WaitFor.h"

#ifdef Q_OS_UNIX
TEST(CloseOnSignal, EachSignalClosesTheWindowSoTheConnectionPageIsSaved) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    TestWindowEnvironment environment;
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              false);
    auto window = std::make_unique<TTepoMainNavigation>(nullptr, environment.Make());
    window->show();
    CloseOnTerminationSignals(window.get());
    window->EditTCP_IPNum->setText(QStringLiteral("127.0.0.9"));  // typed, never started

    std::raise(sig);
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    window.reset();  // as when the event loop has ended
    QFile file(environment.SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<ServerTCP-IP>127.0.0.9</ServerTCP-IP>"));
  }
}
#endif
