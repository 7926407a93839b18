#include "HeatUpView.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "FontColor.h"
#include "HeatUpFeed.h"
#include "Rectangle.h"
#include "TempCurve.h"

THeatUpView::THeatUpView(const TControls& controls, const THeatUpFeed& heatUp,
                         const TNotifierMaker& makeNotifier, QObject* parent)
    : QObject(parent), FControls(controls), FHeatUp(heatUp) {
  FNotifier.reset(makeNotifier([this](const QString&) { ShowReadyMark(true); }));
  FControls.ReadyBox->hide();
}

THeatUpView::~THeatUpView() = default;

// The ready box shows when the sauna will be ready, or that it is; it is hidden while there is
// no estimate (heater off, link lost, too little known yet). The curve page follows.
void THeatUpView::Show() {
  const THeatEstimate estimate = FHeatUp.Session().Estimate();
  QString text;
  if (estimate.State == THeatEstimate::HEATING) {
    const int minutes = std::max(1, static_cast<int>(std::lround(estimate.MinutesLeft)));
    // The minutes stay on one line with their unit.
    text = tr("Gotowa za ~%1 min (%2)")
               .replace(QStringLiteral(" min"), QStringLiteral("\u00A0min"))
               .arg(minutes)
               .arg(estimate.ReadyAt.toLocalTime().toString(QStringLiteral("HH:mm")));
  } else if (estimate.State == THeatEstimate::READY) {
    text = tr("Gotowa");
  }
  if (estimate.State != THeatEstimate::READY) ShowReadyMark(false);
  FControls.Ready->setText(text);
  FControls.ReadyBox->setVisible(!text.isEmpty());
  ShowCurve();
}

void THeatUpView::ShowCurve() {
  const THeatUpSession& session = FHeatUp.Session();
  QList<QPointF> measured;
  measured.reserve(session.Curve().size());
  for (const THeatPoint& p : session.Curve())
    measured.append(QPointF(p.Minutes, p.Temp));
  QList<QPointF> projected;
  const THeatEstimate estimate = session.Estimate();
  if (estimate.State == THeatEstimate::HEATING) {
    projected.reserve(estimate.Projection.size());
    for (const THeatPoint& p : estimate.Projection)
      projected.append(QPointF(p.Minutes, p.Temp));
  }
  FControls.Curve->SetCurve(measured, session.SetTemp(), projected);
}

void THeatUpView::NotifyReady(double setTemp) {
  FNotifier->Notify(tr("Sauna gotowa"),
                    tr("Sauna osiągnęła zadaną temperaturę %1°C.").arg(qRound(setTemp)));
}

void THeatUpView::Notify(const QString& title, const QString& text) {
  FNotifier->Notify(title, text);
}

// Where neither the desktop's notification service nor a tray takes the ready notice, the ready
// box lights up in green while the sauna is ready.
void THeatUpView::ShowReadyMark(bool on) {
  if (on == FReadyMark) return;
  FReadyMark = on;
  const QColor greenYellow = QColor::fromRgba(0xFFADFF2F);
  FControls.ReadyBox->setStrokeColor(on ? greenYellow : QColor(34, 34, 34));
  SetFontColor(FControls.Ready, on ? greenYellow : QColor(30, 144, 255));
  if (on) FControls.ReadyBox->show();
}
