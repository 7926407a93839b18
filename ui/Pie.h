/*
 * Declares TPie, a widget that fills one sector of the ellipse inscribed in its rectangle, so a
 * non-square widget draws an elliptic sector. Every look value is readable and writable through
 * Qt's property system, and each setter repaints only on a real change. An end angle below the
 * start angle draws the sector counter-clockwise. Opacity is kept within 0..1.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A pie: the sector from startAngle to endAngle (degrees, clockwise), the whole turned by
// rotation degrees clockwise from 3 o'clock. Rotation 270 starts the sector at 12 o'clock.
class TPie : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle)
  Q_PROPERTY(qreal endAngle READ endAngle WRITE setEndAngle)
  Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
  Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
  Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor)
  Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
 public:
  explicit TPie(QWidget* parent = nullptr);
  qreal startAngle() const { return FStartAngle; }
  void setStartAngle(qreal angle);
  qreal endAngle() const { return FEndAngle; }
  void setEndAngle(qreal angle);
  qreal rotation() const { return FRotation; }
  void setRotation(qreal angle);
  QColor fillColor() const { return FFillColor; }
  void setFillColor(const QColor& color);
  QColor strokeColor() const { return FStrokeColor; }
  void setStrokeColor(const QColor& color);
  qreal opacity() const { return FOpacity; }
  void setOpacity(qreal opacity);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal FStartAngle = 0;
  // With the defaults below, the widget shows a white quarter with a black outline, from 3 o'clock
  // clockwise to 6 o'clock.
  qreal FEndAngle = 90;
  qreal FRotation = 0;
  QColor FFillColor = Qt::white;
  QColor FStrokeColor = Qt::black;
  qreal FOpacity = 1.0;
};
