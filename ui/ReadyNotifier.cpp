/*
 * Sends a notification down a chain of routes: the session bus's notification service when
 * ROUTE_BUS is set and a bus is connected, else a tray message when ROUTE_TRAY is set and the
 * platform can show one, else the window's mark with an alert. The bus call is asynchronous, so
 * Notify returns before the answer, and a failed answer re-enters the non-bus routes from the
 * watcher's callback. FLastCarried is reset by each Notify and set only once a route has taken the
 * message.
 */
#include "ReadyNotifier.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <QWidget>

#ifdef TEPO_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

TDesktopNotifier::TDesktopNotifier(QWidget* window, std::function<void(const QString&)> mark,
                                   unsigned routes)
    : FWindow(window), FMark(std::move(mark)), FRoutes(routes) {}

TDesktopNotifier::~TDesktopNotifier() {
  // The tray icon is created without a parent, so the notifier deletes it itself.
  delete FTray;
}

void TDesktopNotifier::Notify(const QString& title, const QString& text) {
  // Reset first, so that while a bus answer is pending LastCarried reports CARRIED_NONE.
  FLastCarried = CARRIED_NONE;
  if ((FRoutes & ROUTE_BUS) && NotifyOverBus(title, text)) return;
  NotifyWithoutBus(title, text);
}

// The call goes out without waiting for the answer: where the service is missing or refuses,
// the answer comes back as an error and the notification takes the next route then.
bool TDesktopNotifier::NotifyOverBus(const QString& title, const QString& text) {
#ifdef TEPO_HAVE_DBUS
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QLatin1String(SERVICE), QLatin1String(PATH),
                                     QLatin1String(SERVICE), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("io.github.teposauna.TepoSauna"));
  hints.insert(QStringLiteral("category"), QStringLiteral("device"));
  call << QStringLiteral("TepoSauna")                      // app_name
       << 0u                                               // replaces_id
       << QStringLiteral("io.github.teposauna.TepoSauna")  // app_icon
       << title << text                                    // summary, body
       << QStringList()                                    // actions
       << hints                                            // hints
       << -1;                                              // expire_timeout: the server's default
  // An answer not back within 5000 ms finishes the call as an error, which also falls back to the
  // tray or the mark; the watcher belongs to this object, so it goes away with the notifier.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, title, text](QDBusPendingCallWatcher* w) {
            // The watcher is still emitting its signal here, so it is deleted later rather than at
            // once.
            w->deleteLater();
            if (w->isError()) {
              // Title and text were captured by value, since the caller's strings may be gone by
              // the time the answer comes.
              NotifyWithoutBus(title, text);
            } else {
              FLastCarried = CARRIED_BUS;
            }
          });
  // True means only that the call went out, not that it was shown; failure is handled in the
  // callback.
  return true;
#else
  Q_UNUSED(title);
  Q_UNUSED(text);
  return false;
#endif
}

void TDesktopNotifier::NotifyWithoutBus(const QString& title, const QString& text) {
  if ((FRoutes & ROUTE_TRAY) && QSystemTrayIcon::isSystemTrayAvailable() &&
      QSystemTrayIcon::supportsMessages()) {
    // The icon is made on first use and then kept, so later messages, including fallbacks from the
    // bus callback, reuse it.
    if (!FTray) {
      FTray = new QSystemTrayIcon;
      if (FWindow) {
        FTray->setIcon(FWindow->windowIcon());
        FTray->setToolTip(FWindow->windowTitle());
      }
      // A click on the message brings the window back.
      connect(FTray, &QSystemTrayIcon::messageClicked, this, [this] {
        if (!FWindow) return;
        FWindow->showNormal();
        FWindow->raise();
        FWindow->activateWindow();
      });
    }
    FTray->show();
    FTray->showMessage(title, text, FTray->icon());
    FLastCarried = CARRIED_TRAY;
    return;
  }
  // The last route: only the text reaches the mark, the title is dropped, and the window is
  // alerted in the taskbar.
  if (FMark) FMark(text);
  if (FWindow) QApplication::alert(FWindow);
  FLastCarried = CARRIED_MARK;
}
