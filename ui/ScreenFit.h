// Keeps a window of a fixed size whole on its screen: on a screen whose free area (the screen less
// its panels) is smaller than the window with its frame, the window is scaled uniformly to fit
// (TWindowScale), down to TWindowScale::MIN_SCALE, and moved inside that area. It fits again when
// the window moves to another screen, when the screen's free area changes and once the window
// manager's frame is known.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

class TScreenFit : public QObject {
  Q_OBJECT
 public:
  // Fits the window now and keeps it fitted; the object belongs to the window.
  explicit TScreenFit(QWidget* window);

  // The largest scale, at most 1 and at least TWindowScale::MIN_SCALE, at which a window of the
  // designed client size with the frame fits the free area.
  static qreal FitScale(const QSize& design, const QMargins& frame, const QRect& available);
  // Where the frame's top-left goes so that the frame lies inside the free area, moved as little
  // as possible; a frame larger than the area keeps its top-left corner (and the title bar) on it.
  static QPoint Placed(const QRect& frame, const QRect& available);

  // Scales and places the window for its screen now.
  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMargins FrameMargins() const;
  void FollowWindow();
  void FollowScreen(QScreen* screen);

  QWidget* FWindow;
  QPointer<QScreen> FScreen;  // the screen whose free area the window follows
  QMargins FFrame;            // the frame the window was last fitted with
  bool FFitting = false;
};
