// The port's timer on a QTimer.
#pragma once

#include <QTimer>

#include "PortTimer.h"

class TQtPortTimer final : public TPortTimer {
 public:
  TQtPortTimer();

  void SetInterval(int ms) override { FTimer.setInterval(ms); }
  int Interval() const override { return FTimer.interval(); }
  void SetEnabled(bool enabled) override;
  // Reports QTimer::isActive, so it turns true on SetEnabled(true) and false on SetEnabled(false).
  bool Enabled() const override { return FTimer.isActive(); }
  void SetOnTimer(std::function<void()> onTimer) override { FOnTimer = std::move(onTimer); }

 private:
  QTimer FTimer;
  // Empty until SetOnTimer is called; a tick before that does nothing.
  std::function<void()> FOnTimer;
};
