/*
 * Declares the rectangle with Qt properties backed by plain fields, so it can be set up by
 * property name. FillKind is a Q_ENUM so fillKind can be set by name too. With the defaults, a
 * transparent fill and transparent border, a new rectangle paints nothing until given a colour or
 * a gradient.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QWidget>

// A rectangle: solid colour, designed gradient or no fill, with an optional border. A click
// (press and release inside) is reported by clicked().
class TRectangle : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
  Q_PROPERTY(QBrush fillGradient READ fillGradient WRITE setFillGradient)
  Q_PROPERTY(FillKind fillKind READ fillKind WRITE setFillKind)
  Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor)
  Q_PROPERTY(qreal strokeThickness READ strokeThickness WRITE setStrokeThickness)
 public:
  enum FillKind { FillNone, FillSolid, FillGradient };
  Q_ENUM(FillKind)

  explicit TRectangle(QWidget* parent = nullptr);

  QColor fillColor() const { return FFillColor; }
  void setFillColor(const QColor& color);
  QBrush fillGradient() const { return FFillGradient; }
  void setFillGradient(const QBrush& brush);
  FillKind fillKind() const { return FFillKind; }
  void setFillKind(FillKind kind);
  QColor strokeColor() const { return FStrokeColor; }
  void setStrokeColor(const QColor& color);
  qreal strokeThickness() const { return FStrokeThickness; }
  void setStrokeThickness(qreal thickness);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Changed();

  QColor FFillColor = Qt::transparent;
  QBrush FFillGradient;
  FillKind FFillKind = FillNone;
  QColor FStrokeColor = Qt::transparent;
  // Used only once strokeColor is given some alpha.
  qreal FStrokeThickness = 1.0;
  // A left press seen on this widget and not yet released.
  bool FPressed = false;
};
