// Whether a top-level window can be seen: shown, not minimised, and exposed where the platform
// tells (a window covered by others, or unmapped by the window manager, is not). A window that
// was never shown counts as seen: nothing is drawn for it before it is shown, and what it is
// given meanwhile is in place for its first frame.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

class TWindowSight : public QObject {
  Q_OBJECT
 public:
  // Watches window (which owns this object when it is its parent).
  explicit TWindowSight(QWidget* window, QObject* parent = nullptr);

  bool Seen() const { return FSeen; }

 signals:
  // Sent on every change, before the event that caused it reaches the window: a window that
  // becomes visible again draws what was set in answer in its next frame.
  void seenChanged(bool seen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Compute() const;
  void Update();

  QWidget* FWindow;
  QPointer<QWindow> FHandle;  // the window's platform window, once it has one
  bool FExposedOnce = false;
  bool FSeen = true;
};
