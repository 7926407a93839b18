// Tells the user that the sauna is ready, also while the window is hidden or minimised: a
// desktop notification through the freedesktop notification service on the session bus where
// there is one, otherwise a message of a tray icon, otherwise a mark in the window itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QSystemTrayIcon;
class QWidget;

class TReadyNotifier {
 public:
  virtual ~TReadyNotifier() = default;
  // Shows one notification; never blocks and never fails loudly: a route that fails passes the
  // notification on to the next.
  virtual void Notify(const QString& title, const QString& text) = 0;
};

// The desktop's own ways, tried in order. window: gives the tray icon its picture and is the
// one alerted by the mark; mark: puts the visible mark into the window.
class TDesktopNotifier : public QObject, public TReadyNotifier {
  Q_OBJECT
 public:
  // The routes to try; tests turn off those that would reach the user's own desktop.
  enum TRoute : unsigned { ROUTE_BUS = 1, ROUTE_TRAY = 2, ROUTE_ALL = ROUTE_BUS | ROUTE_TRAY };

  TDesktopNotifier(QWidget* window, std::function<void(const QString& text)> mark,
                   unsigned routes = ROUTE_ALL);
  ~TDesktopNotifier() override;

  void Notify(const QString& title, const QString& text) override;

  // Which route carried the last notification (0 while none has, or a bus call is pending).
  enum TCarried { CARRIED_NONE, CARRIED_BUS, CARRIED_TRAY, CARRIED_MARK };
  TCarried LastCarried() const { return FLastCarried; }

  // The freedesktop notification service.
  static constexpr const char* SERVICE = "org.freedesktop.Notifications";
  static constexpr const char* PATH = "/org/freedesktop/Notifications";

 private:
  bool NotifyOverBus(const QString& title, const QString& text);
  void NotifyWithoutBus(const QString& title, const QString& text);

  QPointer<QWidget> FWindow;
  std::function<void(const QString&)> FMark;
  unsigned FRoutes;
  QSystemTrayIcon* FTray = nullptr;
  TCarried FLastCarried = CARRIED_NONE;
};
