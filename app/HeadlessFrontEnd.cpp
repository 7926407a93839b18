/*
 * Turns the sauna service's signals into one timestamped line each. The constructor connects the
 * connect flow, the remote's link, live, report, heat-up and ready signals, and the planned
 * start's stage and report signals to handlers; each handler picks a sentence and hands it to Log.
 * Log prefixes the time by the sauna's clock and sends the line to the write callback or to
 * standard output. A plan asked for through PlanAt waits in FPlanAt until a report finds the
 * readings whole, and is then made once. Clock shortens times that fall on the sauna's current day
 * to hours and minutes.
 */
#include "HeadlessFrontEnd.h"

#include <cmath>
#include <cstdio>

THeadlessFrontEnd::THeadlessFrontEnd(TSaunaService& service,
                                     std::function<void(const QString&)> write, QObject* parent)
    : QObject(parent), FService(service), FWrite(std::move(write)) {
  // The services are held by reference for the connections; the service must outlive this front
  // end.
  TSaunaRemote& remote = service.Remote();
  TPlannedStart& planned = service.Planned();
  connect(&service.Connection(), &TConnectFlow::reported, this, &THeadlessFrontEnd::OnConnect);
  connect(&remote, &TSaunaRemote::linkStateChanged, this, &THeadlessFrontEnd::OnLinkState);
  connect(&remote, &TSaunaRemote::liveChanged, this, [this](bool live) {
    Log(live ? tr("Odczyty ze sterownika są aktualne.")
             : tr("Odczyty ze sterownika są nieaktualne."));
  });
  connect(&remote, &TSaunaRemote::report, this, &THeadlessFrontEnd::OnReport);
  connect(&remote, &TSaunaRemote::heatUpChanged, this, &THeadlessFrontEnd::OnHeatUp);
  connect(&remote, &TSaunaRemote::ready, this, [this](double setTemp) {
    Log(tr("Sauna gotowa: osiągnęła zadaną temperaturę %1°C.").arg(setTemp));
  });
  connect(&planned, &TPlannedStart::stageChanged, this, &THeadlessFrontEnd::OnStage);
  connect(&planned, &TPlannedStart::reported, this, &THeadlessFrontEnd::OnPlanReport);
}

QDateTime THeadlessFrontEnd::NextOccurrence(const QDateTime& now, const QTime& time) {
  // Keeps now's time spec. For example, at now 21:30, a time of 18:00 gives 18:00 tomorrow; a time
  // equal to now also moves to tomorrow, because of the <= test.
  QDateTime at(now.date(), time, now.timeSpec());
  if (at <= now) at = QDateTime(now.date().addDays(1), time, now.timeSpec());
  return at;
}

void THeadlessFrontEnd::Log(const QString& text) {
  // The stamp comes from the sauna's clock, not the computer's, so lines match the times in the
  // plan.
  const QString line =
      FService.Remote().SaunaNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + text;
  if (FWrite) {
    FWrite(line);
    return;
  }
  // Flushed after each line, so the lines appear at once even when standard output goes to a pipe
  // or file.
  std::fprintf(stdout, "%s\n", qPrintable(line));
  std::fflush(stdout);
}

QString THeadlessFrontEnd::Clock(const QDateTime& time) const {
  const QDateTime local = time.toLocalTime();
  // A time on the sauna's current day prints as hours and minutes only; a time on any other day
  // gets the date as well.
  if (local.date() == FService.Remote().SaunaNow().toLocalTime().date())
    return local.toString(QStringLiteral("HH:mm"));
  return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// ---- the link --------------------------------------------------------------------------------

void THeadlessFrontEnd::ConnectAtStart() {
  // ConnectAtStart returns false when the settings do not poll at the start.
  if (!FService.ConnectAtStart())
    Log(tr("Ustawienia nie każą łączyć się przy starcie: odpytywanie wyłączone."));
}

// Without a window nothing stops the flow or answers it, so the steps that follow a stop or a
// choice are never reported here; the lookup's and the search's answers are told by the polling
// that follows them.
void THeadlessFrontEnd::OnConnect(TConnectReport what, const QString& detail) {
  switch (what) {
    case CONNECT_REFUSED:
      Log(tr("Błędny adres albo port w ustawieniach (%1): odpytywanie wyłączone.").arg(detail));
      break;
    case CONNECT_POLLING:
    case CONNECT_POLLING_AT_FIRST_TICK:
      Log(tr("Odpytywanie sterownika %1 rozpoczęte.")
              .arg(QStringLiteral("%1:%2").arg(detail).arg(FService.Connection().TcpPort())));
      break;
    case CONNECT_LOOKING_UP:
      Log(tr("Sprawdzam nazwę %1…").arg(detail));
      break;
    case CONNECT_NAME_NOT_FOUND:
      Log(tr("Nie znaleziono adresu IPv4 komputera o nazwie %1: odpytywanie wyłączone.")
              .arg(detail));
      break;
    case CONNECT_SEARCHING:
      Log(tr("Szukam sterownika w sieci lokalnej (port %1)…").arg(detail));
      break;
    case CONNECT_NOT_FOUND:
      Log(tr("Nie znaleziono sterownika sauny w sieci lokalnej (port %1): odpytywanie "
             "wyłączone.")
              .arg(detail));
      break;
    case CONNECT_CHOICE_NEEDED: {
      QStringList addresses;
      // Lists every address found, so the user can copy one into the settings.
      for (const TFoundController& found : FService.Connection().Found())
        addresses << found.address;
      Log(tr("Znaleziono kilka sterowników (%1); bez okna żaden nie zostaje wybrany: wpisz adres "
             "jednego w ustawieniach albo wybierz go w oknie. Odpytywanie wyłączone.")
              .arg(addresses.join(QStringLiteral(", "))));
      break;
    }
    // No line is written for these reports.
    case CONNECT_WAITING_FOR_STOP:
    case CONNECT_START_DROPPED:
    case CONNECT_STOPPING:
    case CONNECT_NAME_FOUND:
    case CONNECT_LOOKUP_STOPPED:
    case CONNECT_FOUND:
    case CONNECT_CHOSEN:
    case CONNECT_SEARCH_STOPPED:
      break;
  }
}

void THeadlessFrontEnd::OnLinkState(TLinkState state) {
  switch (state) {
    case LINK_STOPPED:
      Log(tr("Odpytywanie zatrzymane."));
      break;
    case LINK_CONNECTING:
      Log(tr("Łączenie ze sterownikiem…"));
      break;
    case LINK_CONNECTED:
      Log(tr("Połączenie ze sterownikiem działa."));
      break;
    case LINK_FAILING:
      Log(tr("Połączenie ze sterownikiem zawodzi."));
      break;
  }
}

void THeadlessFrontEnd::OnReport() {
  // Nothing happens until a plan is pending and the readings are whole; each later report tries
  // again.
  if (FPlanAt.isValid() && FService.Remote().ReadingsWhole()) MakePlan();
}

// The estimate is written when its minute changes.
void THeadlessFrontEnd::OnHeatUp() {
  const THeatEstimate estimate = FService.Remote().HeatUp().Session().Estimate();
  QDateTime ready = estimate.ReadyAt;
  // Seconds and milliseconds are cut off so that estimates in the same minute compare equal:
  // 19:42:10 and then 19:42:55 both become 19:42:00 and are written once. An invalid estimate is
  // stored, so a later valid one is written again.
  if (ready.isValid()) ready = ready.addSecs(-ready.time().second()).addMSecs(-ready.time().msec());
  if (ready == FReadyShown) return;
  FReadyShown = ready;
  if (ready.isValid()) Log(tr("Szacowana gotowość sauny: %1.").arg(Clock(ready)));
}

// ---- the plan ----------------------------------------------------------------------------------

void THeadlessFrontEnd::MakePlan() {
  TPlannedStart& planned = FService.Planned();
  // The ready time is found from the sauna's clock, not the computer's.
  const QDateTime readyAt = NextOccurrence(FService.Remote().SaunaNow(), FPlanAt);
  // Cleared before planning, so a refused plan is not tried again on the next report.
  FPlanAt = QTime();
  const THeatPlan plan = planned.Plan(readyAt);
  // Only a plan that could not be made is written from here.
  if (plan.Usable()) return;  // told by the planned start's report
  QString text = tr("Plan na %1 nie został zrobiony: %2").arg(Clock(readyAt), PlanText(plan));
  if (plan.Status == PLAN_TOO_LATE) text += QLatin1Char(' ') + tr("Piec nie został włączony.");
  Log(text);
}

QString THeadlessFrontEnd::PlanText(const THeatPlan& plan) const {
  switch (plan.Status) {
    case PLAN_OK:
      return tr("start %1, gotowa %2%3")
          .arg(Clock(plan.Start), Clock(plan.ReadyAt),
               plan.Rough ? QStringLiteral(" ") + tr("(szacunkowo: brak poznanych nagrzań)")
                          : QString());
    case PLAN_START_NOW:
      return tr("start teraz, gotowa %1").arg(Clock(plan.ReadyAt));
    case PLAN_TOO_LATE:
      return tr("za późno, najwcześniej gotowa o %1 (%2 min po czasie).")
          .arg(Clock(plan.EarliestReady))
          .arg(static_cast<int>(std::ceil(plan.LateMinutes)));
    case PLAN_NO_WORK_TIME:
      return tr("czas pracy sterownika wynosi 0, sterownik nie będzie grzał.");
    case PLAN_UNREACHABLE:
      return tr("sauna nie osiąga zadanej temperatury.");
    case PLAN_NO_READINGS:
      return tr("brak odczytów ze sterownika.");
    case PLAN_NOT_CONFIRMED:
      return tr("zdalne uruchomienie nie zostało potwierdzone (--confirm-safety).");
    case PLAN_HEATER_ON:
      return tr("piec już grzeje.");
    case PLAN_WORK_TIME_SHORT:
      return tr("sterownik zakończy grzanie o %1, zanim sauna będzie gotowa.")
          .arg(Clock(plan.HeatingEnds));
  }
  // Reached only for a status outside the cases above, which gives an empty text.
  return {};
}

void THeadlessFrontEnd::OnStage(TPlanStage stage) {
  const THeatPlan& plan = FService.Planned().Current();
  // Keeps the last valid ready time, so that stages after the plan has lost its times can still
  // name it.
  if (plan.ReadyAt.isValid()) FReadyAt = plan.ReadyAt;
  const QString ready = Clock(FReadyAt);
  switch (stage) {
    case STAGE_NONE:
      Log(tr("Brak planu."));
      break;
    case STAGE_WAITING:
      Log(tr("Plan czeka na start: %1.").arg(PlanText(plan)));
      break;
    case STAGE_STARTING:
      Log(tr("Pora startu planu (gotowa %1): czekam na świeży odczyt pieca.").arg(ready));
      break;
    case STAGE_SWITCHING:
      Log(tr("Wysłano polecenie włączenia pieca (plan, gotowa %1).").arg(ready));
      break;
    case STAGE_HEATING:
      Log(tr("Grzeje wg planu, gotowa %1.").arg(ready));
      break;
    case STAGE_HELD:
      Log(tr("Plan wstrzymany: %1").arg(PlanText(plan)));
      break;
    case STAGE_MISSED:
      Log(tr("Start pominięty (gotowa %1): nic nie zostało wysłane.").arg(ready));
      break;
    case STAGE_FAILED:
      Log(tr("Piec się nie włączył (gotowa %1).").arg(ready));
      break;
    case STAGE_CANCELLING:
      Log(tr("Plan anulowany: czekam na odczyt pieca…"));
      break;
  }
}

void THeadlessFrontEnd::OnPlanReport(TPlanReport report) {
  const TPlannedStart& planned = FService.Planned();
  const QString ready = Clock(FReadyAt);
  switch (report) {
    case REPORT_PLANNED:
      Log(tr("Plan zapisany: %1").arg(PlanText(planned.Current())));
      break;
    case REPORT_REPLANNED:
      Log(tr("Plan przeliczony: %1").arg(PlanText(planned.Current())));
      break;
    case REPORT_REFUSED:
      Log(tr("Plan nie może ruszyć: %1").arg(PlanText(planned.Current())));
      break;
    case REPORT_TOO_LATE:
      Log(tr("Plan się spóźni o %1 min; wstrzymany, piec nie zostaje włączony.")
              .arg(std::ceil(planned.Current().LateMinutes)));
      break;
    case REPORT_LINK_DOWN:
      Log(tr("Pora startu, a odczyty są nieaktualne: ponawiam start."));
      break;
    case REPORT_MISSED:
      // The last text stands for every reason other than the three named ones.
      Log(tr("Start planu pominięty (%1): nic nie zostało wysłane.")
              .arg(planned.MissReason() == MISS_NO_LINK      ? tr("brak połączenia")
                   : planned.MissReason() == MISS_NO_READING ? tr("brak odczytu pieca")
                   : planned.MissReason() == MISS_CLOCK_STEP ? tr("zegar przestawiony")
                                                             : tr("plan prowadzi inna kopia")));
      break;
    case REPORT_MISSED_WHILE_CLOSED:
      Log(tr("Start planu minął, gdy program nie działał: nic nie zostało wysłane."));
      break;
    case REPORT_ALREADY_ON:
      Log(tr("W porze startu piec już grzał: nic nie wysłano, plan zakończony."));
      break;
    case REPORT_SWITCHED_BY_HAND:
      Log(tr("Piec włączono ręcznie przed startem: plan zakończony."));
      break;
    case REPORT_STARTED:
      Log(tr("Piec włączony wg planu, gotowa %1.").arg(ready));
      break;
    case REPORT_NOT_SWITCHED:
      Log(tr("Sterownik odpowiedział, ale piec się nie włączył."));
      break;
    case REPORT_UNCONFIRMED:
      Log(tr("Polecenie wysłane, ale połączenie zerwało się, zanim piec potwierdził włączenie."));
      break;
    case REPORT_NOT_RISING:
      Log(tr("Temperatura nie rośnie od startu planu: sprawdź saunę."));
      break;
    case REPORT_READY:
      Log(tr("Plan wykonany: sauna gotowa."));
      break;
    case REPORT_HEATER_OFF:
      // Tells apart a heater that stopped because its work time ended from one switched off by
      // other means.
      Log(planned.HeaterOffCause() == OFF_WORK_TIME
              ? tr("Piec wyłączył się po starcie: skończył się czas pracy sterownika.")
              : tr("Piec wyłączono po starcie (ręcznie albo z innego programu)."));
      break;
    case REPORT_CANCELLED:
      Log(tr("Plan usunięty."));
      break;
    // A heater found off and one switched off are reported with the same sentence.
    case REPORT_FATE_OFF:
    case REPORT_FATE_SWITCHED_OFF:
      Log(tr("Piec jest wyłączony."));
      break;
    case REPORT_FATE_LEFT_ON:
      Log(tr("Piec pozostaje włączony."));
      break;
    case REPORT_FATE_STILL_ON:
      Log(tr("Piec nadal grzeje: nie udało się go wyłączyć."));
      break;
    case REPORT_FATE_UNKNOWN:
      Log(tr("Brak odczytu pieca: sprawdź saunę."));
      break;
  }
}
