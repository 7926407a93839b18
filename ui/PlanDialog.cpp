/*
 * Builds the ready-time dialog and formats plans as text for the user. The constructor lays out a
 * time edit, a preview label, and Plan and Close buttons. Each change of the time calls
 * ShowPreview, which asks the preview callback for the plan at ReadyAt() and shows PlanText of it.
 * ReadyAt hands the picked time and the injected clock to THeatPlanner::NextReadyTime. ClockText
 * and PlanText are static, so the plan view reuses them for its own labels and messages.
 */
#include "PlanDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include "HeatPlanner.h"

TPlanDialog::TPlanDialog(QWidget* parent, std::function<THeatPlan(const QDateTime&)> preview,
                         std::function<QDateTime()> now, QTime initial)
    : QDialog(parent), FPreviewOf(std::move(preview)), FNow(std::move(now)) {
  setWindowTitle(tr("Gotowa o…"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(tr("Sauna gotowa o godzinie:"), this);
  layout->addWidget(caption);
  FTime = new QTimeEdit(initial, this);
  FTime->setDisplayFormat(QStringLiteral("HH:mm"));
  // Wrapping lets the arrow keys step from 23:59 to 00:00 and back.
  FTime->setWrapping(true);
  caption->setBuddy(FTime);
  layout->addWidget(FTime);
  FPreview = new QLabel(this);
  FPreview->setWordWrap(true);
  FPreview->setMinimumWidth(260);
  layout->addWidget(FPreview);
  auto* buttons = new QDialogButtonBox(this);
  FPlan = buttons->addButton(tr("Zaplanuj"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("Zamknij"), QDialogButtonBox::RejectRole);
  // As the default button, Plan takes Enter pressed in the time edit.
  FPlan->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FTime, &QTimeEdit::timeChanged, this, &TPlanDialog::ShowPreview);
  FTime->setFocus();
  // The initial time is set before timeChanged is connected, so the first preview has to be shown
  // here.
  ShowPreview();
}

QDateTime TPlanDialog::ReadyAt() const {
  // The clock is read anew on each call. A dialog left open and accepted later therefore decides
  // "today or tomorrow" at the moment of the call.
  return THeatPlanner::NextReadyTime(FTime->time(), FNow());
}

QString TPlanDialog::ClockText(const QDateTime& at, const QDateTime& now) {
  // Both times are compared as local dates. For example, with now at 22:00, 06:30 the next day
  // gives "jutro 06:30", and two days ahead gives the date without a year.
  const QDateTime local = at.toLocalTime();
  const QDate today = now.toLocalTime().date();
  const QString clock = local.toString(QStringLiteral("HH:mm"));
  if (local.date() == today) return clock;
  if (local.date() == today.addDays(1)) return tr("jutro %1").arg(clock);
  return local.toString(QStringLiteral("dd.MM HH:mm"));
}

QString TPlanDialog::PlanText(const THeatPlan& plan, const QDateTime& now) {
  const QString ready = ClockText(plan.ReadyAt, now);
  switch (plan.Status) {
    // A usable plan and an immediate start share the extra lines: the rough-estimate note, and the
    // controller's end of heating when it is known.
    case PLAN_OK:
    case PLAN_START_NOW: {
      QString text = plan.Status == PLAN_OK
                         ? tr("Start %1 → gotowa %2").arg(ClockText(plan.Start, now), ready)
                         : tr("Start teraz → gotowa %1").arg(ready);
      if (plan.Rough) text += QLatin1Char('\n') + tr("(szacunkowo: brak poznanych nagrzań)");
      // An invalid HeatingEnds means no end is known, so neither the end line nor the warning is
      // added.
      if (plan.HeatingEnds.isValid()) {
        text += QLatin1Char('\n') +
                tr("Sterownik zakończy grzanie o %1.").arg(ClockText(plan.HeatingEnds, now));
        if (plan.EndsBeforeReady) text += QLatin1Char(' ') + tr("To przed gotowością!");
      }
      return text;
    }
    case PLAN_TOO_LATE:
      return tr("Za późno: najwcześniej gotowa o %1 (%2 min po czasie).")
          .arg(ClockText(plan.EarliestReady, now))
          .arg(static_cast<int>(std::ceil(plan.LateMinutes)));
    case PLAN_NO_WORK_TIME:
      return tr("Czas pracy sterownika wynosi 0: sterownik nie będzie grzał.");
    case PLAN_UNREACHABLE:
      return tr("Sauna nie osiąga zadanej temperatury.");
    case PLAN_NO_READINGS:
      return tr("Brak odczytów ze sterownika: nie można zaplanować.");
    case PLAN_NOT_CONFIRMED:
      return tr("Zdalne uruchomienie nie zostało potwierdzone.");
    case PLAN_HEATER_ON:
      return tr("Piec już grzeje.");
    case PLAN_WORK_TIME_SHORT:
      return tr("Sterownik zakończy grzanie o %1, zanim sauna będzie gotowa.")
          .arg(ClockText(plan.HeatingEnds, now));
  }
  // A status the switch does not name yields empty text.
  return {};
}

void TPlanDialog::ShowPreview() {
  FPreview->setText(PlanText(FPreviewOf(ReadyAt()), FNow()));
}
