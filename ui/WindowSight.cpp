#include "WindowSight.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TWindowSight::TWindowSight(QWidget* window, QObject* parent) : QObject(parent), FWindow(window) {
  FWindow->installEventFilter(this);
  FSeen = Compute();
}

bool TWindowSight::Compute() const {
  // Hidden after having been shown (a window never shown has no explicit show or hide).
  if (FWindow->isHidden() && FWindow->testAttribute(Qt::WA_WState_ExplicitShowHide)) return false;
  if (FWindow->windowState() & Qt::WindowMinimized) return false;
  // Before its first exposure a window shown just now is on its way to the screen.
  if (FHandle && FExposedOnce && !FHandle->isExposed()) return false;
  return true;
}

void TWindowSight::Update() {
  if (!FHandle && FWindow->windowHandle()) {
    FHandle = FWindow->windowHandle();
    FHandle->installEventFilter(this);
  }
  if (FHandle && FHandle->isExposed()) FExposedOnce = true;
  const bool seen = Compute();
  if (seen == FSeen) return;
  FSeen = seen;
  emit seenChanged(seen);
}

bool TWindowSight::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::WinIdChange:
    case QEvent::Expose:
      if (watched == FWindow || watched == FHandle) Update();
      break;
    default:
      break;
  }
  return false;
}
