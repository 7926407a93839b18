/*
 * Ties the planned start to the window. ShowState redraws the state labels and enables the Plan
 * and Cancel buttons from the plan's stage whenever the plan or the stage changes. A click on Plan
 * goes through the dialog, a one-time safety confirmation and PlanWithConfirmedSafety, which may
 * ask again or offer to start now. CancelClick asks whether the heater goes off with the plan.
 * OnReport turns each report of the planned start into a notification, a message box or both.
 * OpenMessage keeps at most one message box open. SwitchOffThen lets a caller run a step once the
 * heater's fate is known.
 */
#include "PlanView.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "PlanDialog.h"
#include "SaunaRemote.h"

namespace {

// What a heater that did not turn on may have behind it: no register tells which.
QString LikelyCauses() {
  // TPlanView's tr is used so that the text is translated in the view's context.
  return TPlanView::tr(
      "Możliwe przyczyny: brak połączenia ze sterownikiem, nieuzbrojony zdalny tryb czuwania "
      "sterownika albo sterownik odmówił włączenia.");
}

}  // namespace

TPlanView::TPlanView(const TControls& controls, QWidget* window, TSaunaRemote& remote,
                     TPlannedStart& planned, const QString& planFile, TNotify notify,
                     QObject* parent)
    : QObject(parent),
      FControls(controls),
      FWindow(window),
      FRemote(remote),
      FPlanned(planned),
      FPlanFile(planFile),
      FNotify(std::move(notify)) {
  // Any change of stage or plan redraws the state, and reports go to OnReport.
  connect(&FPlanned, &TPlannedStart::stageChanged, this, &TPlanView::ShowState);
  connect(&FPlanned, &TPlannedStart::planChanged, this, &TPlanView::ShowState);
  connect(&FPlanned, &TPlannedStart::reported, this, &TPlanView::OnReport);
  // The main Plan button and the curve view's Plan button open the same dialog.
  connect(FControls.Plan, &QPushButton::clicked, this, &TPlanView::OpenDialog);
  connect(FControls.CurvePlan, &QPushButton::clicked, this, &TPlanView::OpenDialog);
  connect(FControls.Cancel, &QPushButton::clicked, this, &TPlanView::CancelClick);
  // The labels are filled once here, before any signal has come.
  ShowState();
}

TPlanView::~TPlanView() = default;

void TPlanView::ShowResumed(TPlanStore::TStatus status) {
  ShowState();
  // Only a damaged or oversized plan file brings a warning. Other load results just show the
  // state.
  if (status != TPlanStore::STORE_DAMAGED && status != TPlanStore::STORE_TOO_BIG) return;
  // Told once the window is up; the file is written anew at the next change of the plan.
  const QString file = QDir::toNativeSeparators(FPlanFile);
  // The zero-delay timer defers the warning, and the native path is captured by value for it.
  QTimer::singleShot(0, this, [this, file] {
    OpenMessage(
        QMessageBox::Warning, tr("Plik planu nagrzewania jest uszkodzony i został pominięty."),
        tr("Żaden plan nie został wczytany; zaplanuj nagrzewanie ponownie. Plik: %1").arg(file))
        ->open();
  });
}

QDateTime TPlanView::Now() const {
  // Every plan time in this view is measured against FRemote.SaunaNow(), so previews, labels and
  // messages share one clock.
  return FRemote.SaunaNow();
}

bool TPlanView::Pending() const {
  return FPlanned.Pending();
}

bool TPlanView::Heating() const {
  return FPlanned.Heating();
}

void TPlanView::SwitchOffThen(std::function<void()> done) {
  // When the switch-off is still waiting or queued, done is kept and later run by OnReport on the
  // first fate report. Any other result runs done at once. A second call while one is waiting
  // replaces the stored step.
  const TSwitchOff result = FPlanned.CancelAndSwitchOff();
  if (result == SWITCH_OFF_WAITING || result == SWITCH_OFF_QUEUED) {
    FAfterFate = std::move(done);  // once the coil has told the heater's fate
    return;
  }
  done();
}

// ---- the plan's state at a glance ------------------------------------------------------------

QString TPlanView::StateText() const {
  const THeatPlan& plan = FPlanned.Current();
  const QDateTime now = Now();
  const QString ready = TPlanDialog::ClockText(plan.ReadyAt, now);
  // Each stage gives one line. STAGE_NONE gives empty text, which ShowState replaces with "Brak
  // planu" in the main label only.
  switch (FPlanned.Stage()) {
    case STAGE_NONE:
      return {};
    case STAGE_WAITING: {
      QString text = tr("Start %1 → gotowa %2").arg(TPlanDialog::ClockText(plan.Start, now), ready);
      if (plan.Rough) text += QLatin1Char(' ') + tr("(szacunkowo)");
      return text;
    }
    case STAGE_STARTING:
      // While starting, the text says whether the remote link is live or the start is being
      // retried.
      return FRemote.Live() ? tr("Włączanie pieca… gotowa %1").arg(ready)
                            : tr("Brak połączenia: ponawiam start (gotowa %1)").arg(ready);
    case STAGE_SWITCHING:
      return tr("Włączanie pieca… gotowa %1").arg(ready);
    case STAGE_HEATING:
      return tr("Grzeje wg planu, gotowa %1").arg(ready);
    case STAGE_HELD:
      if (plan.Status == PLAN_TOO_LATE)
        return tr("Plan wstrzymany: spóźni się o %1 min").arg(std::ceil(plan.LateMinutes));
      return tr("Plan wstrzymany: %1").arg(TPlanDialog::PlanText(plan, now));
    case STAGE_MISSED:
      return tr("Start pominięty (gotowa %1)").arg(ready);
    case STAGE_FAILED:
      return tr("Piec się nie włączył (gotowa %1)").arg(ready);
    case STAGE_CANCELLING:
      return tr("Plan anulowany: czekam na odczyt pieca…");
  }
  return {};
}

void TPlanView::ShowState() {
  const THeatPlan& plan = FPlanned.Current();
  // The last valid ready time is kept, so reports that arrive after the plan has been cleared can
  // still name it.
  if (plan.ReadyAt.isValid()) FReadyAt = plan.ReadyAt;
  const QString text = StateText();
  const bool any = FPlanned.Stage() != STAGE_NONE;
  FControls.State->setText(any ? text : tr("Brak planu"));
  FControls.CurveState->setText(text);
  // Cancel stays disabled while a cancel is already in progress, so a second cancel cannot start.
  FControls.Cancel->setEnabled(any && FPlanned.Stage() != STAGE_CANCELLING);
  // A plan being carried out is not replaced: cancel it first.
  const bool canPlan = FPlanned.Stage() == STAGE_NONE || FPlanned.Stage() == STAGE_WAITING;
  FControls.Plan->setEnabled(canPlan);
  FControls.CurvePlan->setEnabled(canPlan);
}

// ---- making a plan ----------------------------------------------------------------------------

void TPlanView::OpenDialog() {
  // A second click brings the open dialog forward instead of opening another one.
  if (FDialog) {
    FDialog->raise();
    return;
  }
  const THeatPlan& current = FPlanned.Current();
  // The dialog starts at the current plan's ready time if one exists, else at the full hour two
  // hours ahead. For example, 17:40 gives 19:00, and 23:10 gives 01:00 because addSecs wraps at
  // midnight.
  const QTime initial = current.ReadyAt.isValid()
                            ? current.ReadyAt.toLocalTime().time()
                            : QTime(Now().toLocalTime().time().hour(), 0).addSecs(2 * 3600);
  FDialog = new TPlanDialog(
      FWindow, [this](const QDateTime& readyAt) { return FPlanned.Preview(readyAt); },
      [this] { return Now(); }, initial);
  // The dialog deletes itself when closed. ReadyAt is read inside accepted, while the dialog still
  // exists, and only its value goes into the deferred step.
  FDialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(FDialog, &QDialog::accepted, this, [this, dialog = FDialog] {
    const QDateTime readyAt = dialog->ReadyAt();
    // The answer opens messages of its own: the dialog is gone first.
    QTimer::singleShot(0, this, [this, readyAt] {
      // Once the safety confirmation has been given, as kept by the planned start, later plans
      // skip the warning.
      if (FPlanned.SafetyConfirmed()) {
        PlanWithConfirmedSafety(readyAt);
        return;
      }
      QMessageBox* box = OpenMessage(
          QMessageBox::Warning,
          tr("Zdalne uruchomienie pieca wymaga jego własnego zabezpieczenia."),
          tr("Piec może zostać włączony tylko wtedy, gdy sterownik ma uzbrojony zdalny tryb "
             "czuwania albo wyłącznik drzwiowy; na piecu nie może nic leżeć. Odpowiedzialność "
             "za bezpieczne zdalne uruchomienie spoczywa na użytkowniku. Potwierdzasz?"));
      QPushButton* yes = box->addButton(tr("Potwierdzam"), QMessageBox::AcceptRole);
      QPushButton* no = box->addButton(tr("Nie planuj"), QMessageBox::RejectRole);
      // Enter and Escape both refuse, so only a click on "Potwierdzam" records the confirmation.
      box->setDefaultButton(no);
      box->setEscapeButton(no);
      connect(box, &QMessageBox::finished, this, [this, box, yes, readyAt] {
        // Any ending other than the confirm button leaves the confirmation unset and plans
        // nothing.
        if (box->clickedButton() != yes) return;
        FPlanned.SetSafetyConfirmed(true);
        PlanWithConfirmedSafety(readyAt);
      });
      box->open();
    });
  });
  FDialog->open();
}

void TPlanView::PlanWithConfirmedSafety(const QDateTime& readyAt, bool shortWorkTimeAccepted) {
  // Plan() both makes the plan and applies it. A usable plan only needs the labels redrawn.
  const THeatPlan plan = FPlanned.Plan(readyAt, shortWorkTimeAccepted);
  const QDateTime now = Now();
  if (plan.Usable()) {
    ShowState();
    return;
  }
  // If the controller's work time is too short, the user may accept that; the plan is then made
  // again with shortWorkTimeAccepted set.
  if (plan.Status == PLAN_WORK_TIME_SHORT) {
    QMessageBox* box = OpenMessage(
        QMessageBox::Warning, TPlanDialog::PlanText(plan, now),
        tr("Sauna nie nagrzeje się w czasie pracy ustawionym w sterowniku. Zaplanować mimo to?"));
    QPushButton* yes = box->addButton(tr("Zaplanuj mimo to"), QMessageBox::AcceptRole);
    QPushButton* no = box->addButton(tr("Nie planuj"), QMessageBox::RejectRole);
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    connect(box, &QMessageBox::finished, this, [this, box, yes, readyAt] {
      if (box->clickedButton() == yes) PlanWithConfirmedSafety(readyAt, true);
    });
    box->open();
    return;
  }
  // A plan that is too late offers an immediate start, passing on the ready time the user asked
  // for.
  if (plan.Status == PLAN_TOO_LATE) {
    OfferStartNow(tr("Za późno na godzinę %1.").arg(TPlanDialog::ClockText(readyAt, now)),
                  tr("Sauna może być gotowa najwcześniej o %1. Włączyć piec teraz?")
                      .arg(TPlanDialog::ClockText(plan.EarliestReady, now)),
                  readyAt);
    return;
  }
  // Every other unusable status is only explained, with the same text the dialog's preview shows.
  OpenMessage(QMessageBox::Information, tr("Plan odrzucony."), TPlanDialog::PlanText(plan, now))
      ->open();
}

void TPlanView::OfferStartNow(const QString& text, const QString& info, const QDateTime& readyAt) {
  QMessageBox* box = OpenMessage(QMessageBox::Question, text, info);
  QPushButton* now = box->addButton(tr("Włącz teraz"), QMessageBox::AcceptRole);
  QPushButton* no = box->addButton(tr("Nie włączaj"), QMessageBox::RejectRole);
  // Enter never switches a heater on: the answer that does is clicked or chosen on purpose.
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  connect(box, &QMessageBox::finished, this, [this, box, now, readyAt] {
    // Only the "Włącz teraz" button starts the heater. Escape, Enter and a closed box do not.
    if (box->clickedButton() == now) StartNow(readyAt);
  });
  box->open();
}

void TPlanView::StartNow(const QDateTime& readyAt) {
  // If the start is refused, a fresh preview for the same ready time tells why. The labels are
  // redrawn either way.
  if (!FPlanned.StartNow(readyAt))
    OpenMessage(QMessageBox::Information, tr("Nie można włączyć pieca teraz."),
                TPlanDialog::PlanText(FPlanned.Preview(readyAt), Now()))
        ->open();
  ShowState();
}

// ---- cancelling ---------------------------------------------------------------------------------

void TPlanView::CancelClick() {
  const TPlanStage stage = FPlanned.Stage();
  // In any stage other than switching or heating, the plan has not switched the heater on, so
  // cancelling needs no question.
  if (stage != STAGE_SWITCHING && stage != STAGE_HEATING) {
    FPlanned.Cancel();
    ShowState();
    return;
  }
  // The app has switched the heater on, or is switching it: the user says whether it goes off
  // with the plan. With the command on its way, that is done once the coil answers.
  QMessageBox* box = OpenMessage(
      QMessageBox::Question, tr("Plan usunięty. Wyłączyć piec?"),
      stage == STAGE_SWITCHING
          ? tr("Polecenie włączenia pieca zostało wysłane; odpowiedź sterownika jeszcze nie "
               "nadeszła. Wybór zostanie wykonany, gdy piec odpowie.")
          : tr("Piec został włączony przez plan."));
  QPushButton* off = box->addButton(tr("Wyłącz piec"), QMessageBox::AcceptRole);
  QPushButton* keep = box->addButton(tr("Zostaw włączony"), QMessageBox::RejectRole);
  // Escape keeps the heater on and only cancels the plan.
  box->setEscapeButton(keep);
  connect(box, &QMessageBox::finished, this, [this, box, off] {
    // The switch-off result decides which message, if any, follows.
    if (box->clickedButton() == off)
      ToldSwitchOff(FPlanned.CancelAndSwitchOff());
    else
      FPlanned.Cancel();
    ShowState();
  });
  box->open();
}

void TPlanView::ToldSwitchOff(TSwitchOff result) {
  // Queued or waiting for the coil: its fate is told when the coil has answered.
  QString text;
  // A result not named below opens no message here.
  if (result == SWITCH_OFF_ALREADY_OFF)
    text = tr("Piec jest wyłączony.");
  else if (result == SWITCH_OFF_OFFLINE)
    text = tr("Brak połączenia ze sterownikiem: piec nie został wyłączony.");
  else if (result == SWITCH_OFF_BUSY)
    text = tr("Sterownik jest zajęty: piec nie został wyłączony, spróbuj przyciskiem pieca.");
  if (!text.isEmpty()) OpenMessage(QMessageBox::Warning, text)->open();
}

// ---- what the planned start tells ---------------------------------------------------------------

void TPlanView::OnReport(TPlanReport report) {
  ShowState();
  // This relies on every fate report coming at or after REPORT_FATE_OFF in the enum. The step is
  // moved out and cleared before it runs, so a SwitchOffThen called from inside it can store a new
  // step.
  if (report >= REPORT_FATE_OFF && FAfterFate) {
    // Quitting: the heater's fate is known, nothing more to ask.
    const std::function<void()> done = std::move(FAfterFate);
    FAfterFate = nullptr;
    done();
    return;
  }
  const QDateTime now = Now();
  // FReadyAt is used rather than the current plan, which may already have been cleared when the
  // report comes.
  const QString ready = TPlanDialog::ClockText(FReadyAt, now);
  switch (report) {
    case REPORT_STARTED:
      FNotify(tr("Sauna grzeje się"), tr("Sauna grzeje się, gotowa o %1").arg(ready));
      break;
    case REPORT_TOO_LATE:
      OfferStartNow(tr("Plan się spóźni o %1 min.").arg(std::ceil(FPlanned.Current().LateMinutes)),
                    tr("Sauna nie zdąży na %1. Włączyć piec teraz?").arg(ready), {});
      break;
    case REPORT_MISSED: {
      const QString why = MissText(FPlanned.MissReason());
      FNotify(tr("Start sauny pominięty"), why);
      OfferStartNow(
          tr("Start planu (gotowa %1) pominięty: %2, nic nie zostało wysłane.").arg(ready, why),
          tr("Włączyć piec teraz?"), {});
      break;
    }
    case REPORT_MISSED_WHILE_CLOSED:
      // Told once the window is up.
      QTimer::singleShot(0, this, [this, ready] {
        OfferStartNow(
            tr("Plan (gotowa %1) nie został uruchomiony: program nie działał w chwili startu.")
                .arg(ready),
            tr("Włączyć piec teraz?"), {});
      });
      break;
    case REPORT_ALREADY_ON:
      OpenMessage(QMessageBox::Information,
                  tr("Piec był już włączony w chwili startu: plan zakończony, nic nie wysłano."))
          ->open();
      break;
    case REPORT_SWITCHED_BY_HAND:
      OpenMessage(QMessageBox::Information, tr("Piec włączono ręcznie: plan zakończony."))->open();
      break;
    case REPORT_NOT_SWITCHED:
    case REPORT_UNCONFIRMED: {
      const QString text = report == REPORT_NOT_SWITCHED
                               ? tr("Piec nie włączył się mimo polecenia.")
                               : tr("Polecenie wysłano, ale połączenie zerwało się, zanim "
                                    "piec potwierdził włączenie.");
      FNotify(tr("Piec nie włączył się"), text);
      OpenMessage(QMessageBox::Warning, text, LikelyCauses())->open();
      break;
    }
    case REPORT_NOT_RISING: {
      const QString text = tr("Temperatura nie wzrosła o %1°C w ciągu %2 min od startu: piec "
                              "może nie grzać.")
                               .arg(TPlannedStart::RISE_DEGREES)
                               .arg(TPlannedStart::RISE_MINUTES);
      FNotify(tr("Sauna nie grzeje się"), text);
      OpenMessage(QMessageBox::Warning, text)->open();
      break;
    }
    case REPORT_REFUSED:
      // A refusal is shown only when the plan is held for lack of confirmation. Any other refusal
      // just redraws the state.
      if (FPlanned.Stage() == STAGE_HELD && FPlanned.Current().Status == PLAN_NOT_CONFIRMED)
        OpenMessage(QMessageBox::Warning,
                    tr("Plan (gotowa %1) wstrzymany: zdalne uruchomienie pieca nie zostało "
                       "potwierdzone.")
                        .arg(ready),
                    tr("Piec nie zostanie włączony. Anuluj plan i zaplanuj go ponownie."))
            ->open();
      break;
    case REPORT_HEATER_OFF: {
      const QString text =
          FPlanned.HeaterOffCause() == OFF_WORK_TIME
              ? tr("Piec wyłączył się: skończył się czas pracy ustawiony w sterowniku. Plan "
                   "zakończony.")
              : tr("Piec wyłączył się przed końcem czasu pracy, zapewne ręcznie (na panelu "
                   "sterownika albo w innym programie). Plan zakończony.");
      FNotify(tr("Piec wyłączony"), text);
      OpenMessage(QMessageBox::Information, text)->open();
      break;
    }
    case REPORT_FATE_OFF:
    case REPORT_FATE_LEFT_ON:
    case REPORT_FATE_SWITCHED_OFF:
    case REPORT_FATE_STILL_ON:
    case REPORT_FATE_UNKNOWN:
      // A heater still on, or in an unknown state, brings a warning. The other fates bring
      // information only.
      OpenMessage(report == REPORT_FATE_STILL_ON || report == REPORT_FATE_UNKNOWN
                      ? QMessageBox::Warning
                      : QMessageBox::Information,
                  FateText(report))
          ->open();
      break;
    // Any other report only redraws the state, at the top of this method.
    default:
      break;
  }
}

QString TPlanView::MissText(TMissReason why) {
  switch (why) {
    case MISS_NO_LINK:
      return tr("brak połączenia ze sterownikiem");
    case MISS_NO_READING:
      return tr("sterownik nie podał stanu pieca");
    case MISS_CLOCK_STEP:
      return tr("zegar komputera przestawił się poza czas startu");
    case MISS_OTHER_COPY:
      return tr("ta kopia programu nie ma już blokady folderu danych planu");
  }
  // An unnamed reason gives empty text, so the notification then has an empty body.
  return {};
}

QString TPlanView::FateText(TPlanReport report) {
  switch (report) {
    case REPORT_FATE_OFF:
      return tr("Plan usunięty. Piec jest wyłączony.");
    case REPORT_FATE_LEFT_ON:
      return tr("Plan usunięty. Piec jest włączony i zostaje włączony.");
    case REPORT_FATE_SWITCHED_OFF:
      return tr("Plan usunięty. Piec został wyłączony.");
    case REPORT_FATE_STILL_ON:
      return tr("Plan usunięty, ale piec nadal jest włączony: wyłącz go przyciskiem pieca.");
    case REPORT_FATE_UNKNOWN:
      return tr(
          "Plan usunięty. Brak odczytu pieca: nie wiadomo, czy jest włączony. Sprawdź "
          "saunę.");
    default:
      return {};
  }
}

QMessageBox* TPlanView::OpenMessage(int icon, const QString& text, const QString& info) {
  // One message at a time: a newer one replaces what is left unanswered.
  if (FMessage) FMessage->close();
  // The box gets a parent only while the window exists and is shown. Otherwise it opens as a
  // top-level window.
  QWidget* parent = FWindow && FWindow->isVisible() ? FWindow.data() : nullptr;
  auto* box = new QMessageBox(parent);
  box->setObjectName(QStringLiteral("PlanMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Closing a message box, even a parentless one, never ends the application.
  box->setAttribute(Qt::WA_QuitOnClose, false);
  // Callers pass QMessageBox::Icon values as int, and this cast turns them back.
  box->setIcon(static_cast<QMessageBox::Icon>(icon));
  if (FWindow) box->setWindowTitle(FWindow->windowTitle());
  box->setText(text);
  if (!info.isEmpty()) box->setInformativeText(info);
  FMessage = box;
  return box;
}
