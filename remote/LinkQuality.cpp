/*
 * Turns the port's reports and errors into the link figures. Report times each request from its
 * send to the read of its reply, stamps each complete report as the last good reply, and counts a
 * reconnect when the link comes up again within one run of polling. Error keeps only timeouts.
 * Report also drops entries that have left their window, and each deque is capped at MAX_KEPT.
 * Figures works everything out afresh at the clock's now and skips entries that are out of their
 * window.
 */
#include "LinkQuality.h"

#include <algorithm>
#include <vector>

#include "SaunaRemote.h"

namespace {

// Drops from the front, where the oldest entries are, so the newest n stay.
template <typename T>
void KeepAtMost(std::deque<T>& kept, std::size_t n) {
  while (kept.size() > n)
    kept.pop_front();
}

// Entries from the window's start up to now; one from a clock set back later than now does not
// count.
int CountSince(const std::deque<QDateTime>& events, const QDateTime& now, qint64 windowMs) {
  return static_cast<int>(std::count_if(events.cbegin(), events.cend(), [&](const QDateTime& at) {
    // A negative age means the entry is stamped later than now.
    const qint64 age = at.msecsTo(now);
    return age >= 0 && age < windowMs;
  }));
}

}  // namespace

TLinkQuality::TLinkQuality(std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent), FClock(std::move(clock)) {}

TLinkQuality::TLinkQuality(TSaunaRemote& remote, QObject* parent)
    : TLinkQuality([&remote] { return remote.LinkNow(); }, parent) {
  connect(&remote, &TSaunaRemote::report, this,
          [this, &remote](TPortStatus state) { Report(state, remote.LinkUp()); });
  connect(&remote, &TSaunaRemote::portError, this,
          [this](TPortStatus, TPortError code) { Error(code); });
}

// A stop ends a run of polling: the next connection is a first one again, not a reconnect.
void TLinkQuality::Report(TPortStatus state, bool linkUp) {
  const QDateTime now = FClock();
  Forget(now);
  if (state == PORT_TRANS) {
    FSentAt = now;
  } else if (state == PORT_REC && FSentAt.isValid()) {
    // Clamped at 0, so a clock set back between the send and the read gives 0 rather than a
    // negative time.
    FReplies.push_back({now, std::max<qint64>(0, FSentAt.msecsTo(now))});
    KeepAtMost(FReplies, MAX_KEPT);
    FSentAt = QDateTime();
  } else if (state != PORT_COMPLETE) {
    FSentAt = QDateTime();
  }
  if (state == PORT_COMPLETE) FLastGood = now;

  if (state == PORT_STOP) {
    FWasUp = false;
    linkUp = false;
  } else if (linkUp && !FLinkUp && FWasUp) {
    FReconnects.push_back(now);
    KeepAtMost(FReconnects, MAX_KEPT);
  }
  FWasUp = FWasUp || linkUp;
  FLinkUp = linkUp;
}

void TLinkQuality::Error(TPortError code) {
  if (code != ERR_TIMEOUT) return;
  FTimeouts.push_back(FClock());
  KeepAtMost(FTimeouts, MAX_KEPT);
}

// What has left its window for good goes; the figures leave out the rest that is out of it.
void TLinkQuality::Forget(const QDateTime& now) {
  // Stops at the first entry still inside its window; one stamped later than now also stops the
  // drop.
  while (!FReplies.empty() && FReplies.front().at.msecsTo(now) >= REPLY_WINDOW_MS)
    FReplies.pop_front();
  for (std::deque<QDateTime>* events : {&FTimeouts, &FReconnects}) {
    while (!events->empty() && events->front().msecsTo(now) >= COUNT_WINDOW_MS)
      events->pop_front();
  }
}

TLinkQuality::TFigures TLinkQuality::Figures() const {
  const QDateTime now = FClock();
  TFigures f;
  std::vector<qint64> times;
  for (const TReply& r : FReplies) {
    const qint64 age = r.at.msecsTo(now);
    if (age >= 0 && age < REPLY_WINDOW_MS) times.push_back(r.ms);
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    f.replies = static_cast<int>(times.size());
    // With {10,20,30,40}, mid is 2 and the median is (20+30)/2 = 25; with {10,20,30}, it is
    // times[1] = 20.
    f.medianMs = times.size() % 2 != 0 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    f.worstMs = times.back();
  }
  f.timeouts = CountSince(FTimeouts, now, COUNT_WINDOW_MS);
  f.reconnects = CountSince(FReconnects, now, COUNT_WINDOW_MS);
  if (FLastGood.isValid()) f.sinceGoodMs = std::max<qint64>(0, FLastGood.msecsTo(now));
  return f;
}
