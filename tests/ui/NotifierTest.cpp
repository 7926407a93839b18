// The ready notifier's routes: the freedesktop notification service on a session bus of the
// test's own (started by dbus-run-session, so no notification ever reaches the desktop of
// whoever runs the tests), and the window's mark where no service answers.
#include <gtest/gtest.h>

#include <QWidget>

#include "ReadyNotifier.h"
#include "WaitFor.h"

#ifdef TEPO_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

namespace {

TEST(NotifierTest, WithNeitherBusNorTrayTheWindowShowsTheMark) {
  QWidget window;
  QStringList marks;
  TDesktopNotifier notifier(
      &window, [&](const QString& text) { marks << text; }, 0);
  notifier.Notify(QStringLiteral("Sauna gotowa"), QStringLiteral("80°C"));
  EXPECT_EQ(marks, QStringList{QStringLiteral("80°C")});
  EXPECT_EQ(notifier.LastCarried(), TDesktopNotifier::CARRIED_MARK);
}

#ifdef TEPO_HAVE_DBUS

// The smallest notification service a desktop could offer: it keeps what it was sent.
class TestNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  struct TReceived {
    QString app, icon, summary, body;
    uint replaces;
    QStringList actions;
    QVariantMap hints;
    int timeout;
  };
  QList<TReceived> received;

 public slots:
  uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints,
              int timeout) {
    received.append({app, icon, summary, body, replaces, actions, hints, timeout});
    return static_cast<uint>(received.size());
  }
  QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

// Only on the private bus of the test registered with dbus-run-session: never on the session
// bus of a desktop.
class NotifierOnPrivateBus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("TEPO_PRIVATE_BUS") != QLatin1String("1"))
      GTEST_SKIP() << "runs only under dbus-run-session (test NotifierOnAPrivateSessionBus)";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  }
};

TEST_F(NotifierOnPrivateBus, TheServiceGetsTheNotification) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  TestNotificationService service;
  ASSERT_TRUE(bus.registerObject(QLatin1String(TDesktopNotifier::PATH), &service,
                                 QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService(QLatin1String(TDesktopNotifier::SERVICE)));

  QWidget window;
  QStringList marks;
  TDesktopNotifier notifier(
      &window, [&](const QString& text) { marks << text; }, TDesktopNotifier::ROUTE_BUS);
  notifier.Notify(QStringLiteral("Sauna gotowa"),
                  QStringLiteral("Sauna osiągnęła zadaną temperaturę 80°C."));
  ASSERT_TRUE(WaitFor([&] { return notifier.LastCarried() != TDesktopNotifier::CARRIED_NONE; }));
  EXPECT_EQ(notifier.LastCarried(), TDesktopNotifier::CARRIED_BUS);
  ASSERT_EQ(service.received.size(), 1);
  const auto& got = service.received.first();
  EXPECT_EQ(got.app, QStringLiteral("TepoSauna"));
  EXPECT_EQ(got.summary, QStringLiteral("Sauna gotowa"));
  EXPECT_EQ(got.body, QStringLiteral("Sauna osiągnęła zadaną temperaturę 80°C."));
  EXPECT_EQ(got.replaces, 0u);
  EXPECT_EQ(got.timeout, -1);
  EXPECT_EQ(got.hints.value(QStringLiteral("desktop-entry")).toString(),
            QStringLiteral("io.github.teposauna.TepoSauna"));
  EXPECT_TRUE(marks.isEmpty());

  bus.unregisterService(QLatin1String(TDesktopNotifier::SERVICE));
  bus.unregisterObject(QLatin1String(TDesktopNotifier::PATH));
}

// With no service on the bus the call comes back as an error, and the notification goes on
// to the window's mark without the window having waited for it.
TEST_F(NotifierOnPrivateBus, WithoutTheServiceTheWindowShowsTheMark) {
  ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
      QLatin1String(TDesktopNotifier::SERVICE)));
  QWidget window;
  QStringList marks;
  TDesktopNotifier notifier(
      &window, [&](const QString& text) { marks << text; }, TDesktopNotifier::ROUTE_BUS);
  notifier.Notify(QStringLiteral("Sauna gotowa"), QStringLiteral("80°C"));
  EXPECT_TRUE(marks.isEmpty());  // the answer is not in yet
  ASSERT_TRUE(WaitFor([&] { return !marks.isEmpty(); }));
  EXPECT_EQ(marks, QStringList{QStringLiteral("80°C")});
  EXPECT_EQ(notifier.LastCarried(), TDesktopNotifier::CARRIED_MARK);
}

#endif

}  // namespace

#include "NotifierTest.moc"
