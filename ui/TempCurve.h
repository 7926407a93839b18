// The heat-up curve of the sauna-parameters page: the temperature since the heater went on, the
// set temperature as a line across, and the projected rise up to the moment the sauna is
// expected to be ready, drawn in the window's colours on its black.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QWidget>

class QPainter;

class TTempCurve : public QWidget {
  Q_OBJECT
 public:
  explicit TTempCurve(QWidget* parent = nullptr);

  // Points are (minutes since the heater went on, degrees Celsius). setTemp <= 0: no set line.
  // A call with what is shown already changes nothing and repaints nothing.
  void SetCurve(const QList<QPointF>& measured, double setTemp, const QList<QPointF>& projected);
  void Clear() { SetCurve({}, 0, {}); }

  const QList<QPointF>& Measured() const { return FMeasured; }
  const QList<QPointF>& Projected() const { return FProjected; }
  double SetTemp() const { return FSetTemp; }

  // The plotting box and its scales, as the last paint used them (for the page's tests and
  // for anyone placing marks over the curve).
  struct TScale {
    QRectF plot;        // the box inside the axes
    double maxMinutes;  // right edge
    double minTemp;     // bottom edge
    double maxTemp;     // top edge
    QPointF Map(const QPointF& p) const;
  };
  TScale Scale() const;

  // The colours its texts are painted in on its black: the legend's and the scales', and the
  // notice's shown while there is no curve.
  static QColor ScaleTextColor();
  static QColor NoticeColor();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont SmallFont(int pixelSize, bool bold) const;
  void DrawLegend(QPainter& p, const QRectF& plot) const;
  void DrawGrid(QPainter& p, const TScale& scale) const;
  void DrawCurves(QPainter& p, const TScale& scale) const;
  void DrawNotice(QPainter& p, const QRectF& plot) const;

  QList<QPointF> FMeasured;
  QList<QPointF> FProjected;
  double FSetTemp = 0;
};
