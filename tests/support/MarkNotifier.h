// A ready notifier that lights the window's ready mark, as where neither the desktop's
// notification service nor a tray takes the notice.
#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "ReadyNotifier.h"

class TMarkNotifier : public TReadyNotifier {
 public:
  explicit TMarkNotifier(std::function<void(const QString&)> showMark)
      : FShowMark(std::move(showMark)) {}
  void Notify(const QString&, const QString& text) override { FShowMark(text); }

 private:
  std::function<void(const QString&)> FShowMark;
};
