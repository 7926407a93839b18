// Waiting in tests without sleeping: run the event loop until a condition holds or a deadline
// passes.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

// Processes events until pred holds (true) or ms milliseconds have passed (false).
inline bool WaitFor(const std::function<bool()>& pred, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!pred()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}
