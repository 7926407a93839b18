/*
 * Wraps a precise QTimer for the port timer, calling the stored tick callback on each timeout.
 */
#include "QtPortTimer.h"

TQtPortTimer::TQtPortTimer() {
  FTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    if (FOnTimer) FOnTimer();
  });
}

void TQtPortTimer::SetEnabled(bool enabled) {
  if (enabled) {
    FTimer.start();  // (re)starts a full interval
  } else {
    FTimer.stop();
  }
}
