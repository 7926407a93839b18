#include "ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "WindowScale.h"

TScreenFit::TScreenFit(QWidget* window) : QObject(window), FWindow(window) {
  window->installEventFilter(this);
  FollowWindow();
  Fit();
}

void TScreenFit::FollowWindow() {
  // The native window exists once the window is shown: it tells when it goes to another screen,
  // in the middle of the move that takes it there; the fit waits for the move's end.
  if (QWindow* handle = FWindow->windowHandle())
    connect(handle, &QWindow::screenChanged, this, &TScreenFit::Fit,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

qreal TScreenFit::FitScale(const QSize& design, const QMargins& frame, const QRect& available) {
  if (design.isEmpty()) return 1.0;
  // Whole pixels of client area: the scaled window is never a rounding larger than the room.
  const int roomWidth = available.width() - frame.left() - frame.right();
  const int roomHeight = available.height() - frame.top() - frame.bottom();
  const qreal scale =
      std::min({1.0, qreal(roomWidth) / design.width(), qreal(roomHeight) / design.height()});
  return std::max(TWindowScale::MIN_SCALE, scale);
}

QPoint TScreenFit::Placed(const QRect& frame, const QRect& available) {
  const auto place = [](int at, int size, int low, int length) {
    return std::max(low, std::min(at, low + length - size));
  };
  return {place(frame.x(), frame.width(), available.x(), available.width()),
          place(frame.y(), frame.height(), available.y(), available.height())};
}

QMargins TScreenFit::FrameMargins() const {
  // Until the window manager has framed the window, its title bar is taken as the style's.
  if (!FWindow->testAttribute(Qt::WA_WState_Created) || !FWindow->isVisible())
    return {0, FWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
  const QRect frame = FWindow->frameGeometry();
  const QRect client = FWindow->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

void TScreenFit::Fit() {
  QScreen* screen = FWindow->screen();
  if (!screen || FFitting) return;
  FFitting = true;
  FollowScreen(screen);
  const QRect available = screen->availableGeometry();
  FFrame = FrameMargins();
  const qreal scale = FitScale(TWindowScale::DesignSize(FWindow), FFrame, available);
  TWindowScale::Apply(FWindow, scale);
  const QSize frameSize = FWindow->size().grownBy(FFrame);
  QRect frame(FWindow->pos(), frameSize);
  // A window not shown yet opens in the middle of the free area.
  if (!FWindow->isVisible() && !FWindow->testAttribute(Qt::WA_Moved))
    frame.moveCenter(available.center());
  const QPoint at = Placed(frame, available);
  if (at != FWindow->pos() || !FWindow->testAttribute(Qt::WA_Moved)) FWindow->move(at);
  FFitting = false;
}

void TScreenFit::FollowScreen(QScreen* screen) {
  if (FScreen == screen) return;
  if (FScreen) disconnect(FScreen, nullptr, this, nullptr);
  FScreen = screen;
  connect(screen, &QScreen::availableGeometryChanged, this, &TScreenFit::Fit);
}

bool TScreenFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FWindow) return false;
  switch (event->type()) {
    case QEvent::Show:
      FollowWindow();
      if (FWindow->screen() != FScreen) Fit();
      break;
    case QEvent::Move:
    case QEvent::WindowStateChange:
      // The real frame is known only once the window manager has framed the window.
      if (!FFitting && FrameMargins() != FFrame) Fit();
      break;
    default:
      break;
  }
  return false;
}
