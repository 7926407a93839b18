// The periodic timer that drives the port's request cycle: ticks come on the UI thread.
#pragma once

#include <functional>

class TPortTimer {
 public:
  virtual ~TPortTimer() = default;

  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  // Disabling and re-enabling starts a new full interval.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetOnTimer(std::function<void()> onTimer) = 0;
};
