// Keeps the program running with its window closed while something needs it (a planned heat-up
// waiting for its start): closing the window then leaves the program in the system tray, with a
// menu to show the window, cancel the plan or quit, or, where the desktop has no tray, asks
// whether to go on in the background (a second start of the program brings the window back).
// While nothing needs it, closing the window ends the program as always.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

class TBackgroundKeeper : public QObject {
  Q_OBJECT
 public:
  // What the keeper uses of the desktop and the application; the defaults are the real ones,
  // tests put their own in (the offscreen platform has no tray).
  struct THooks {
    // Whether the desktop shows tray icons; empty: QSystemTrayIcon::isSystemTrayAvailable().
    std::function<bool()> trayAvailable;
    // Shows or hides the tray icon; empty: a QSystemTrayIcon with TrayMenu() as its menu.
    std::function<void(bool visible)> showTray;
    // Ends the event loop; empty: QCoreApplication::quit().
    std::function<void()> quit;
  };

  // Watches window's close; the keeper must not outlive the application object.
  explicit TBackgroundKeeper(QWidget* window, THooks hooks = {});
  ~TBackgroundKeeper() override;

  // Whether the program must go on with its window closed; empty (the default) or false:
  // closing the window ends the program.
  void SetKeepRunning(std::function<bool()> keepRunning);
  // What "Anuluj plan" does (in the tray menu and when quitting): the plan's own cancel, which
  // asks further where it must. Empty: the menu entry stays greyed out.
  void SetCancelPlan(std::function<void()> cancelPlan);
  // Whether the plan is heating the sauna (its heater switched on, or being switched on), and
  // how to switch it off when quitting: `switchOff(done)` removes the plan, switches the heater
  // off and calls `done` once the heater's fate is known. Empty: never asked.
  void SetHeating(std::function<bool()> heating,
                  std::function<void(std::function<void()> done)> switchOff);

  // The window is closed and the program runs on (in the tray or, without one, unseen).
  bool InBackground() const { return FInBackground; }
  // The tray icon's menu: "Pokaż", "Anuluj plan", "Zakończ".
  QMenu* TrayMenu() const { return FMenu.get(); }
  QAction* ShowAction() const { return FShowAction; }
  QAction* CancelPlanAction() const { return FCancelAction; }
  QAction* QuitAction() const { return FQuitAction; }
  // The question open now (whether to go on in the background, whether to cancel the plan on
  // quitting), or null. It never blocks: its answer is acted on when it closes.
  QMessageBox* Question() const { return FQuestion; }

 public slots:
  // Brings the window forward (out of the tray, restored when minimised).
  void ShowWindow();
  // Quits; while the program is needed it first asks whether to cancel the plan, or, while the
  // plan heats, whether to switch the heater off (the safe answer the default).
  void Quit();
  // Quits at once without a question: the end of the desktop session or a signal. The window
  // closes as usual (its settings are saved); a plan is kept for the next start.
  void QuitNow();

 signals:
  // The window was closed and the program runs on: what the window saves on closing is to be
  // saved now.
  void WentToBackground();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeepRunning() const;
  bool Heating() const;
  void AskToSwitchOffAndQuit();
  bool TrayAvailable() const;
  void SetTrayVisible(bool visible);
  void GoToBackground(bool tray);
  void AskToRunInBackground();
  QMessageBox* OpenQuestion(bool overWindow);

  QPointer<QWidget> FWindow;
  THooks FHooks;
  std::function<bool()> FKeepRunning;
  std::function<void()> FCancelPlan;
  std::function<bool()> FHeating;
  std::function<void(std::function<void()>)> FSwitchOff;
  std::unique_ptr<QMenu> FMenu;
  QAction* FShowAction = nullptr;
  QAction* FCancelAction = nullptr;
  QAction* FQuitAction = nullptr;
  QSystemTrayIcon* FTray = nullptr;  // made on first use, without a showTray hook
  QPointer<QMessageBox> FQuestion;
  bool FInBackground = false;
  bool FQuitting = false;
  bool FTrayMessageShown = false;
};
