/*
 * Each setter stores its value and calls Changed only when the value really differs, so setting
 * the same value again causes no repaint. Changed recomputes whether the widget can claim an
 * opaque paint and schedules an update. Painting scales the border by the window scale and insets
 * it by half its width. A click needs a left press and a left release inside the widget.
 */
#include "Rectangle.h"

#include <QMouseEvent>
#include <QPainter>

#include "WindowScale.h"

TRectangle::TRectangle(QWidget* parent) : QWidget(parent) {}

void TRectangle::setFillColor(const QColor& color) {
  // This also switches the kind to solid: the same colour set while the kind is a gradient still
  // counts as a change.
  if (FFillKind == FillSolid && FFillColor == color) return;
  FFillColor = color;
  FFillKind = FillSolid;
  Changed();
}

// Unlike the colour, this leaves the kind alone; the gradient shows only once fillKind is
// FillGradient.
void TRectangle::setFillGradient(const QBrush& brush) {
  if (FFillGradient == brush) return;
  FFillGradient = brush;
  Changed();
}

void TRectangle::setFillKind(FillKind kind) {
  if (FFillKind == kind) return;
  FFillKind = kind;
  Changed();
}

void TRectangle::setStrokeColor(const QColor& color) {
  if (FStrokeColor == color) return;
  FStrokeColor = color;
  Changed();
}

void TRectangle::setStrokeThickness(qreal thickness) {
  // A negative thickness becomes 0, which turns the border off.
  thickness = qMax<qreal>(0, thickness);
  if (FStrokeThickness == thickness) return;
  FStrokeThickness = thickness;
  Changed();
}

// A solid, opaque fill covers the whole rectangle: whatever lies under it need not be painted
// when the rectangle or a control on it is repainted.
void TRectangle::Changed() {
  const bool stroke = FStrokeColor.alpha() > 0 && FStrokeThickness > 0;
  setAttribute(Qt::WA_OpaquePaintEvent, FFillKind == FillSolid && FFillColor.alpha() == 255 &&
                                            (!stroke || FStrokeColor.alpha() == 255));
  update();
}

void TRectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool stroke = FStrokeColor.alpha() > 0 && FStrokeThickness > 0;
  // A thickness of 1.0 at a window scale of 0.75 gives a 0.75-pixel pen.
  const qreal thickness = FStrokeThickness * TWindowScale::Of(this);
  const qreal half = stroke ? thickness / 2 : 0;
  // The pen is centred on the path, so the path is inset by half its width: a 2-pixel border
  // insets each side by 1 and stays inside the widget.
  const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  QBrush brush = Qt::NoBrush;
  // A fully transparent solid colour is drawn as no fill at all.
  if (FFillKind == FillSolid && FFillColor.alpha() > 0) brush = FFillColor;
  if (FFillKind == FillGradient) brush = FFillGradient;
  p.setBrush(brush);
  p.setPen(stroke ? QPen(FStrokeColor, thickness) : QPen(Qt::NoPen));
  if (brush.style() != Qt::NoBrush || stroke) p.drawRect(r);
}

void TRectangle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    FPressed = true;
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TRectangle::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = FPressed;
  // Any release ends the press, so a left press followed by a release of another button gives no
  // click later.
  FPressed = false;
  if (wasPressed && event->button() == Qt::LeftButton) {
    event->accept();
    // A release outside the widget still takes the event but reports no click.
    if (rect().contains(event->position().toPoint())) emit clicked();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}
