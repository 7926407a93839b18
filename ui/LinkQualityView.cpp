/*
 * Fills three labels with the link's reply times, failure counts and time since the last good
 * reply. At each report it refreshes only once REFRESH_MS of the link clock have passed since the
 * last refresh. The labels are set to paint opaquely wherever they lie on a solid rectangle.
 */
#include "LinkQualityView.h"

#include <QLabel>

#include "FontColor.h"
#include "SaunaRemote.h"

TLinkQualityView::TLinkQualityView(const TControls& controls, TSaunaRemote& remote, QObject* parent)
    : QObject(parent),
      FControls(controls),
      FRemote(remote),
      FQuality(new TLinkQuality(remote, this)) {
  // The quality hears each report first: it was connected first.
  connect(&remote, &TSaunaRemote::report, this, &TLinkQualityView::RefreshWhenDue);
  for (QLabel* label : {FControls.RoundTrip, FControls.Failures, FControls.LastReply})
    PaintOpaquely(label);
  Refresh();
}

void TLinkQualityView::RefreshWhenDue() {
  const QDateTime now = FRemote.LinkNow();
  // If the clock went back, so that the last refresh lies after now, this refreshes instead of
  // waiting.
  if (FShownAt.isValid() && FShownAt <= now && FShownAt.msecsTo(now) < REFRESH_MS) return;
  Refresh();
}

void TLinkQualityView::Refresh() {
  FShownAt = FRemote.LinkNow();
  const TLinkQuality::TFigures f = FQuality->Figures();
  FControls.RoundTrip->setText(f.replies > 0 ? tr("%1 / %2 ms").arg(f.medianMs).arg(f.worstMs)
                                             : tr("brak"));
  FControls.Failures->setText(QStringLiteral("%1 / %2").arg(f.timeouts).arg(f.reconnects));
  FControls.LastReply->setText(f.sinceGoodMs >= 0 ? SinceText(f.sinceGoodMs) : tr("brak"));
}

QString TLinkQualityView::SinceText(qint64 ms) {
  const qint64 s = ms / 1000;
  if (s < 60) return tr("%1 s").arg(s);
  if (s < 3600) return tr("%1 min %2 s").arg(s / 60).arg(s % 60);
  // 3725000 ms gives "1 h 2 min"; the seconds are dropped.
  return tr("%1 h %2 min").arg(s / 3600).arg(s % 3600 / 60);
}
