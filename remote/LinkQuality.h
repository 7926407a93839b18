// How the link to the controller has been lately, for the user who wonders why the window says
// "TCP Timeout": how long the replies of the last minute took (median and worst), how many
// requests timed out and how often the connection had to be made anew in the last ten minutes,
// and how long ago the last good reply came.
//
// Fed with the port's reports and errors as the sauna remote passes them on, and timed by the
// remote's link clock, so a test drives it with a clock of its own. No widgets: the connection
// page shows the figures, anything else may read them.
//
// A reply's time runs from the report of its request's send to the report that its reply has
// been read. The port reads on its next tick, so a reply quicker than a tick counts as a tick.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QtGlobal>
#include <deque>
#include <functional>

#include "ModbusTcpPort.h"

class TSaunaRemote;

class TLinkQuality : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 REPLY_WINDOW_MS = 60 * 1000;       // the replies' times are of this
  static constexpr qint64 COUNT_WINDOW_MS = 10 * 60 * 1000;  // time-outs and reconnects of this
  // At most this many of each kind are kept (more than the port can bring within the windows).
  static constexpr std::size_t MAX_KEPT = 4096;

  struct TFigures {
    int replies = 0;          // replies timed within the last minute
    qint64 medianMs = 0;      // their median time, 0 with none
    qint64 worstMs = 0;       // their longest, 0 with none
    int timeouts = 0;         // requests timed out within the last ten minutes
    int reconnects = 0;       // connections made anew after one was lost, within the same
    qint64 sinceGoodMs = -1;  // since the last good reply; -1: none yet
    bool operator==(const TFigures&) const = default;
  };

  // Measures by the given clock; the test or the owner feeds it.
  explicit TLinkQuality(std::function<QDateTime()> clock, QObject* parent = nullptr);
  // Follows the remote's reports and errors, timed by its link clock.
  explicit TLinkQuality(TSaunaRemote& remote, QObject* parent = nullptr);

  // Every report of the port; linkUp: the TCP connection is up at that moment.
  void Report(TPortStatus state, bool linkUp);
  // Every failed request.
  void Error(TPortError code);

  // The figures as of the clock's now.
  TFigures Figures() const;

 private:
  struct TReply {
    QDateTime at;
    qint64 ms;
  };
  void Forget(const QDateTime& now);

  std::function<QDateTime()> FClock;
  std::deque<TReply> FReplies;
  std::deque<QDateTime> FTimeouts;
  std::deque<QDateTime> FReconnects;
  QDateTime FSentAt;     // the current request's send; invalid when none is out
  QDateTime FLastGood;   // invalid before the first good reply
  bool FLinkUp = false;  // at the last report
  bool FWasUp = false;   // the connection has been up since polling started
};
