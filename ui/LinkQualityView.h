// The link-quality readout of the connection page: how long the replies of the last minute took
// (median and worst), the time-outs and reconnects of the last ten minutes, and the time since the
// last good reply, as TLinkQuality measures them from the sauna remote's reports. Refreshed at
// most once a second of the link's clock, at the port's reports (which come every tick, and at
// the latest when a wait for a reply or a connect ends); each figure's label is set only when its
// text changes, so the page repaints only what changed.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "LinkQuality.h"

class QLabel;
class TSaunaRemote;

class TLinkQualityView : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 REFRESH_MS = 1000;

  // The labels of the figures.
  struct TControls {
    QLabel* RoundTrip;  // median / worst reply time
    QLabel* Failures;   // time-outs / reconnects
    QLabel* LastReply;  // time since the last good reply
  };

  TLinkQualityView(const TControls& controls, TSaunaRemote& remote, QObject* parent = nullptr);

  const TLinkQuality& Quality() const { return *FQuality; }
  // Shows the figures as of now.
  void Refresh();

  // A time since, in whole seconds: "42 s", "3 min 5 s", "2 h 10 min".
  static QString SinceText(qint64 ms);

 private:
  void RefreshWhenDue();

  TControls FControls;
  TSaunaRemote& FRemote;
  TLinkQuality* FQuality;
  QDateTime FShownAt;  // of the last refresh; invalid before the first
};
