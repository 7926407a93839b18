/*
 * Paints a TPie. Each setter stores its value and schedules a repaint only when the value actually
 * changed. paintEvent turns the clockwise degree angles into Qt's counter-clockwise arc in 1/16
 * degree and draws it with the stroke, fill and opacity set.
 */
#include "Pie.h"

#include <QPainter>
#include <QtMath>

TPie::TPie(QWidget* parent) : QWidget(parent) {}

void TPie::setStartAngle(qreal angle) {
  if (FStartAngle == angle) return;
  FStartAngle = angle;
  update();
}

void TPie::setEndAngle(qreal angle) {
  if (FEndAngle == angle) return;
  FEndAngle = angle;
  update();
}

void TPie::setRotation(qreal angle) {
  if (FRotation == angle) return;
  FRotation = angle;
  update();
}

void TPie::setFillColor(const QColor& color) {
  if (FFillColor == color) return;
  FFillColor = color;
  update();
}

void TPie::setStrokeColor(const QColor& color) {
  if (FStrokeColor == color) return;
  FStrokeColor = color;
  update();
}

void TPie::setOpacity(qreal opacity) {
  // Opacity is clamped before the comparison, so setting 1.5 while it is 1.0 counts as no change
  // and causes no repaint.
  opacity = qBound(0.0, opacity, 1.0);
  if (FOpacity == opacity) return;
  FOpacity = opacity;
  update();
}

void TPie::paintEvent(QPaintEvent*) {
  // Qt counts angles counter-clockwise from 3 o'clock, in 1/16 degree.
  const qreal span = qBound<qreal>(-360, FEndAngle - FStartAngle, 360);
  // The span is clamped to ±360 first, so start 0 and end 400 draw a full circle. An empty span
  // draws nothing, not even the outline.
  if (qFuzzyIsNull(span)) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(FOpacity);
  p.setPen(QPen(FStrokeColor, 1));
  p.setBrush(FFillColor);
  // The half-pixel inset keeps the 1-pixel antialiased outline inside the widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A full turn is drawn as an ellipse, so no radius lines run to the centre.
  if (qFuzzyCompare(qAbs(span), 360)) {
    p.drawEllipse(r);
    return;
  }
  // Negating turns clockwise into Qt's direction. For example, start 0, end 90 and rotation 270
  // give a start of -4320 and a span of -1440, a clockwise quarter from 12 o'clock to 3 o'clock.
  p.drawPie(r, qRound(-(FRotation + FStartAngle) * 16), qRound(-span * 16));
}
