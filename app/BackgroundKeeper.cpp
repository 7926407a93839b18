/*
 * Decides what closing the window and quitting do while a heat-up plan needs the program alive. An
 * event filter on the window catches its close: when the keep-running callback answers true, the
 * close is ignored and the window is hidden, either with a tray icon (made on first use, or shown
 * through the showTray hook) or, without a tray, after a question that does not block. The close
 * filter and Quit open a new question only when none is open; it is held in FQuestion, and its
 * finished handler acts on the answer. QuitNow sets FQuitting so that the window's final close
 * passes the filter. The callbacks are read each time they are needed, so they may be set or
 * changed at any time.
 */
#include "BackgroundKeeper.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWidget>

TBackgroundKeeper::TBackgroundKeeper(QWidget* window, THooks hooks)
    : FWindow(window), FHooks(std::move(hooks)), FMenu(std::make_unique<QMenu>()) {
  FShowAction = FMenu->addAction(tr("Pokaż"), this, &TBackgroundKeeper::ShowWindow);
  // The enabled state is worked out again right after the cancel, because the plan's cancel may
  // end the plan or may leave it waiting for a further answer.
  FCancelAction = FMenu->addAction(tr("Anuluj plan"), this, [this] {
    if (FCancelPlan) FCancelPlan();
    FCancelAction->setEnabled(FCancelPlan && KeepRunning());
  });
  FMenu->addSeparator();
  FQuitAction = FMenu->addAction(tr("Zakończ"), this, &TBackgroundKeeper::Quit);
  // Disabled until SetTrayVisible or the menu's aboutToShow works the state out from the
  // callbacks.
  FCancelAction->setEnabled(false);
  // The plan may have started or ended since the icon went up.
  connect(FMenu.get(), &QMenu::aboutToShow, this,
          [this] { FCancelAction->setEnabled(FCancelPlan && KeepRunning()); });
  // The filter sees the window's close before the window does; with no window, nothing is watched
  // and the keeper acts only through Quit and the menu.
  if (FWindow) FWindow->installEventFilter(this);
}

TBackgroundKeeper::~TBackgroundKeeper() {
  if (FWindow) FWindow->removeEventFilter(this);
  // Deleting through the guarded pointer does nothing when no question is open.
  delete FQuestion.data();
  // The tray is a child of this object, and children are deleted only after the FMenu member is
  // destroyed; deleting the tray here keeps it from pointing at a destroyed menu.
  delete FTray;  // before its menu
}

void TBackgroundKeeper::SetKeepRunning(std::function<bool()> keepRunning) {
  FKeepRunning = std::move(keepRunning);
}

void TBackgroundKeeper::SetCancelPlan(std::function<void()> cancelPlan) {
  FCancelPlan = std::move(cancelPlan);
}

void TBackgroundKeeper::SetHeating(std::function<bool()> heating,
                                   std::function<void(std::function<void()>)> switchOff) {
  FHeating = std::move(heating);
  FSwitchOff = std::move(switchOff);
}

bool TBackgroundKeeper::Heating() const {
  // Both callbacks are needed: a heating callback without a switchOff counts as not heating, so
  // the switch-off question never comes up without a way to act on its answer.
  return FHeating && FSwitchOff && FHeating();
}

bool TBackgroundKeeper::KeepRunning() const {
  return FKeepRunning && FKeepRunning();
}

bool TBackgroundKeeper::TrayAvailable() const {
  return FHooks.trayAvailable ? FHooks.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool TBackgroundKeeper::eventFilter(QObject* watched, QEvent* event) {
  // FQuitting lets QuitNow's own close of the window through, so the window does not go back into
  // hiding.
  if (watched != FWindow || event->type() != QEvent::Close || FQuitting || !KeepRunning())
    return QObject::eventFilter(watched, event);  // closes, and ends the program, as always
  // Ignoring the event keeps the window from closing; it is hidden instead, or left open until the
  // question is answered.
  event->ignore();
  if (FQuestion) {
    FQuestion->raise();
    FQuestion->activateWindow();
  } else if (TrayAvailable()) {
    GoToBackground(true);
  } else {
    AskToRunInBackground();
  }
  // Returning true keeps the window from seeing the close at all.
  return true;
}

void TBackgroundKeeper::GoToBackground(bool tray) {
  // Set before the signal, so that its slots already see InBackground() as true; the signal is
  // emitted while the window is still shown.
  FInBackground = true;
  emit WentToBackground();
  if (FWindow) FWindow->hide();
  // Without a tray nothing is shown, and the window comes back only through ShowWindow.
  if (tray) SetTrayVisible(true);
}

void TBackgroundKeeper::SetTrayVisible(bool visible) {
  FCancelAction->setEnabled(FCancelPlan && KeepRunning());
  // The hook takes over completely: no QSystemTrayIcon is made and the first-time message is never
  // shown.
  if (FHooks.showTray) {
    FHooks.showTray(visible);
    return;
  }
  if (!FTray) {
    // Hiding an icon that was never made creates nothing.
    if (!visible) return;
    FTray = new QSystemTrayIcon(this);
    // Falls back to the application's icon when the window has none.
    FTray->setIcon(FWindow && !FWindow->windowIcon().isNull() ? FWindow->windowIcon()
                                                              : QApplication::windowIcon());
    if (FWindow) FTray->setToolTip(FWindow->windowTitle());
    FTray->setContextMenu(FMenu.get());
    connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
      if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) ShowWindow();
    });
  }
  FTray->setVisible(visible);
  // The first time, say where the program went.
  if (visible && !FTrayMessageShown && QSystemTrayIcon::supportsMessages()) {
    FTrayMessageShown = true;
    FTray->showMessage(FTray->toolTip(),
                       tr("Program działa dalej w zasobniku systemowym, żeby uruchomić "
                          "zaplanowane nagrzewanie. Menu tej ikony pokazuje okno albo kończy "
                          "program."),
                       FTray->icon());
  }
}

QMessageBox* TBackgroundKeeper::OpenQuestion(bool overWindow) {
  // The box is parented to the window only while the window is visible; with the window in the
  // tray it stands on its own.
  QWidget* parent = overWindow && FWindow && FWindow->isVisible() ? FWindow.data() : nullptr;
  auto* box = new QMessageBox(parent);
  // Deleted when it closes, which turns the guarded FQuestion back to null.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // With the window in the tray the question is the only window: its closing must not end the
  // program.
  box->setAttribute(Qt::WA_QuitOnClose, false);
  box->setIcon(QMessageBox::Question);
  if (FWindow) box->setWindowTitle(FWindow->windowTitle());
  FQuestion = box;
  // Answered: the next close or quit may ask again (also from within the answer).
  connect(box, &QMessageBox::finished, this, [this] { FQuestion = nullptr; });
  return box;
}

void TBackgroundKeeper::AskToRunInBackground() {
  QMessageBox* box = OpenQuestion(true);
  box->setText(Heating() ? tr("Sauna grzeje się według planu, a program śledzi nagrzewanie.")
                         : tr("Plan nagrzewania czeka, a uruchomi go tylko działający program."));
  box->setInformativeText(
      tr("Zostawić program w tle, bez okna? Okno wróci po ponownym "
         "uruchomieniu programu."));
  QPushButton* background = box->addButton(tr("Działaj w tle"), QMessageBox::AcceptRole);
  QPushButton* quit = box->addButton(tr("Zakończ"), QMessageBox::DestructiveRole);
  QPushButton* stay = box->addButton(tr("Nie zamykaj"), QMessageBox::RejectRole);
  box->setDefaultButton(background);
  // Escape, or closing the box, counts as "stay": the window stays open and nothing else happens.
  box->setEscapeButton(stay);
  connect(box, &QMessageBox::finished, this, [this, box, background, quit] {
    if (box->clickedButton() == background)
      GoToBackground(false);
    else if (box->clickedButton() == quit)
      Quit();
  });
  // open() returns at once; the answer arrives through finished.
  box->open();
}

void TBackgroundKeeper::ShowWindow() {
  FInBackground = false;
  // The tray icon is hidden and the background flag cleared before the window comes back.
  SetTrayVisible(false);
  if (!FWindow) return;
  // Only the minimised bit is cleared, so a maximised or full-screen state is kept.
  FWindow->setWindowState(FWindow->windowState() & ~Qt::WindowMinimized);
  FWindow->show();
  FWindow->raise();
  FWindow->activateWindow();
}

void TBackgroundKeeper::Quit() {
  // When nothing needs the program, it quits at once without a question.
  if (!KeepRunning()) {
    QuitNow();
    return;
  }
  if (FQuestion) {
    FQuestion->raise();
    FQuestion->activateWindow();
    return;
  }
  // A running heat-up is checked before a waiting plan, so the heater question wins when both
  // would apply.
  if (Heating()) {
    AskToSwitchOffAndQuit();
    return;
  }
  QMessageBox* box = OpenQuestion(true);
  box->setText(tr("Plan nagrzewania czeka."));
  box->setInformativeText(
      tr("Anulować plan przed zakończeniem programu? Zachowany plan wróci przy następnym "
         "uruchomieniu; start, który minie, gdy program nie działa, nie zostanie wysłany."));
  QPushButton* cancelPlan = box->addButton(tr("Anuluj plan i zakończ"), QMessageBox::AcceptRole);
  // Both quitting buttons share AcceptRole and are told apart only by clickedButton.
  QPushButton* keepPlan = box->addButton(tr("Zakończ, zachowaj plan"), QMessageBox::AcceptRole);
  QPushButton* stay = box->addButton(tr("Nie kończ"), QMessageBox::RejectRole);
  // Stay is the default, so pressing Enter does not end the program.
  box->setDefaultButton(stay);
  box->setEscapeButton(stay);
  connect(box, &QMessageBox::finished, this, [this, box, cancelPlan, keepPlan] {
    if (box->clickedButton() == cancelPlan) {
      if (FCancelPlan) FCancelPlan();
      QuitNow();
    } else if (box->clickedButton() == keepPlan) {
      QuitNow();
    }
  });
  box->open();
}

// The plan has switched the heater on (or is switching it): quitting says what becomes of it.
void TBackgroundKeeper::AskToSwitchOffAndQuit() {
  QMessageBox* box = OpenQuestion(true);
  box->setText(tr("Sauna grzeje się według planu."));
  box->setInformativeText(
      tr("Wyłączyć piec przed zakończeniem programu? Włączony piec wyłączy "
         "dopiero sterownik po swoim czasie pracy."));
  QPushButton* off = box->addButton(tr("Wyłącz piec i zakończ"), QMessageBox::AcceptRole);
  QPushButton* leave =
      box->addButton(tr("Zakończ, piec zostaje włączony"), QMessageBox::DestructiveRole);
  QPushButton* stay = box->addButton(tr("Nie kończ"), QMessageBox::RejectRole);
  box->setDefaultButton(off);
  box->setEscapeButton(stay);
  connect(box, &QMessageBox::finished, this, [this, box, off, leave] {
    if (box->clickedButton() == off) {
      // Quits once the heater's fate is known: its command is never cut off on its way.
      FSwitchOff([self = QPointer<TBackgroundKeeper>(this)] {
        if (self) self->QuitNow();
      });
    } else if (box->clickedButton() == leave) {
      QuitNow();  // the plan is kept: the next start follows the heat-up it began
    }
  });
  box->open();
}

void TBackgroundKeeper::QuitNow() {
  // Set first, so that the window's close further down passes the event filter.
  FQuitting = true;
  if (FQuestion) {
    // Possibly from within its own answer: it goes once that has been handled.
    FQuestion->disconnect(this);
    FQuestion->hide();
    FQuestion->deleteLater();
    FQuestion = nullptr;
  }
  SetTrayVisible(false);
  if (FWindow) FWindow->close();
  // The quit hook replaces ending the event loop.
  if (FHooks.quit)
    FHooks.quit();
  else
    QCoreApplication::quit();
}
