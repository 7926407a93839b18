/*
 * Paints the heat-up curve on a black fill. Each paint first derives a TScale from the current
 * points and set temperature, then draws the legend, the grid, the curves and, while there are no
 * readings, a notice, in that order. Scale rounds both ranges out to grid steps picked by
 * NiceStep, so grid lines fall on the box's edges. All layout is in the designed size: margins,
 * font sizes and offsets are designed pixels, and the painter scales them by the window scale.
 * SetCurve is the only way the data changes, and it repaints only when something differs.
 */
#include "TempCurve.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "WindowScale.h"

namespace {

const QColor kBackground(0, 0, 0);
const QColor kGrid(52, 52, 52);
const QColor kAxisText(169, 169, 169);
const QColor kMeasured(220, 20, 60);   // the digits' crimson
const QColor kSetLine(30, 144, 255);   // the boxes' blue
const QColor kProjected(255, 165, 0);  // orange
const QColor kNotice(128, 128, 128);

// Margins of the plotting box: room for the legend above, the degrees at the left and the
// minutes below.
constexpr int LEFT = 44;
constexpr int RIGHT = 14;
constexpr int TOP = 34;
constexpr int BOTTOM = 28;

// The smallest step of the list that puts at most maxLines grid lines up to span.
double NiceStep(double span, const std::initializer_list<double>& steps, int maxLines) {
  // Steps are tried from smallest up. For example, span 25 with {5, 10, 20, 50} and 5 lines gives
  // 25/5 = 5, so the step is 5.
  for (double step : steps)
    if (span / step <= maxLines) return step;
  // When even the largest step gives too many lines, this step keeps the count at maxLines. For
  // example, 2000 minutes: 2000/240 is over 6, so the step is ceil(2000/6) = 334.
  return std::ceil(span / maxLines);
}

double MinuteStep(double maxMinutes) {
  return NiceStep(maxMinutes, {1, 2, 5, 10, 15, 20, 30, 60, 120, 240}, 6);
}

double TempStep(double span) {
  return NiceStep(span, {5, 10, 20, 50}, 5);
}

}  // namespace

TTempCurve::TTempCurve(QWidget* parent) : QWidget(parent) {
  // Everything is painted here, the black included.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTempCurve::SetCurve(const QList<QPointF>& measured, double setTemp,
                          const QList<QPointF>& projected) {
  // Exact comparison of both lists and the double; only a real difference schedules a repaint.
  if (measured == FMeasured && projected == FProjected && setTemp == FSetTemp) return;
  FMeasured = measured;
  FProjected = projected;
  FSetTemp = setTemp;
  update();
}

QPointF TTempCurve::TScale::Map(const QPointF& p) const {
  // A linear map; y is flipped because device y grows downward. For example, a box at left 44, 400
  // wide, with maxMinutes 40: minute 10 maps to x = 144.
  const double x = plot.left() + plot.width() * p.x() / maxMinutes;
  const double y = plot.bottom() - plot.height() * (p.y() - minTemp) / (maxTemp - minTemp);
  return {x, y};
}

TTempCurve::TScale TTempCurve::Scale() const {
  // The axis spans at least 10 minutes. The temperature range starts at the set temperature (or
  // 20), so the set line always lies inside it and empty lists still give a range.
  double lastMinute = 10;
  double lo = FSetTemp > 0 ? FSetTemp : 20;
  double hi = lo;
  for (const QList<QPointF>* list : {&FMeasured, &FProjected}) {
    for (const QPointF& p : *list) {
      lastMinute = std::max(lastMinute, p.x());
      lo = std::min(lo, p.y());
      hi = std::max(hi, p.y());
    }
  }
  const double minuteStep = MinuteStep(lastMinute);
  const double maxMinutes = std::ceil(lastMinute / minuteStep) * minuteStep;
  // Two degrees of headroom, rounded out to tens, then to the grid step. For example, readings 22
  // to 71 with set 80: 20 to 90, span 70, step 20, so 20 to 100.
  double minTemp = std::floor((lo - 2) / 10) * 10;
  double maxTemp = std::ceil((hi + 2) / 10) * 10;
  const double tempStep = TempStep(maxTemp - minTemp);
  minTemp = std::floor(minTemp / tempStep) * tempStep;
  maxTemp = std::ceil(maxTemp / tempStep) * tempStep;
  // Laid out on the curve's designed size; the painter scales it with the window.
  const qreal windowScale = TWindowScale::Of(this);
  const int w = qRound(width() / windowScale);
  const int h = qRound(height() / windowScale);
  // Clamped to 1 so a tiny widget still gets a non-empty box.
  const QRectF plot(LEFT, TOP, std::max(1, w - LEFT - RIGHT), std::max(1, h - TOP - BOTTOM));
  return {plot, maxMinutes, minTemp, maxTemp};
}

void TTempCurve::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The fill comes before the scale, so it covers the whole widget at any window scale.
  p.fillRect(rect(), kBackground);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal windowScale = TWindowScale::Of(this);
  if (windowScale != 1) p.scale(windowScale, windowScale);
  const TScale scale = Scale();
  DrawLegend(p, scale.plot);
  DrawGrid(p, scale);
  DrawCurves(p, scale);
  // Drawn over the grid, only while there are no readings.
  if (FMeasured.isEmpty()) DrawNotice(p, scale.plot);
}

QColor TTempCurve::ScaleTextColor() {
  return kAxisText;
}

QColor TTempCurve::NoticeColor() {
  return kNotice;
}

QFont TTempCurve::SmallFont(int pixelSize, bool bold) const {
  QFont small = font();
  small.setPixelSize(pixelSize);
  small.setBold(bold);
  return small;
}

// The legend above the box.
void TTempCurve::DrawLegend(QPainter& p, const QRectF& plot) const {
  const QFont small = SmallFont(12, true);
  p.setFont(small);
  const QFontMetrics metrics(small);
  const struct {
    QColor color;
    Qt::PenStyle style;
    QString text;
  } legend[] = {{kMeasured, Qt::SolidLine, tr("Temperatura")},
                {kSetLine, Qt::DashLine, tr("Zadana")},
                {kProjected, Qt::DotLine, tr("Prognoza")}};
  // Each entry is a 22-pixel sample line, a 6-pixel gap, its text, then 18 pixels before the next.
  // The text's baseline at 12 + ascent/2 - 1 centres it on the line.
  double x = plot.left();
  for (const auto& entry : legend) {
    p.setPen(QPen(entry.color, 2, entry.style, Qt::FlatCap));
    p.drawLine(QPointF(x, 12), QPointF(x + 22, 12));
    x += 28;
    p.setPen(kAxisText);
    p.drawText(QPointF(x, 12 + metrics.ascent() / 2.0 - 1), entry.text);
    x += metrics.horizontalAdvance(entry.text) + 18;
  }
}

// The grid with the degrees and the minutes; the last minute carries the unit and ends at the
// widget's edge.
void TTempCurve::DrawGrid(QPainter& p, const TScale& scale) const {
  const QRectF& plot = scale.plot;
  p.setFont(SmallFont(11, false));
  const double tempStep = TempStep(scale.maxTemp - scale.minTemp);
  // The 1e-9 tolerance keeps the line at maxTemp despite rounding in the repeated sums.
  for (double t = scale.minTemp; t <= scale.maxTemp + 1e-9; t += tempStep) {
    const double y = scale.Map({0, t}).y();
    p.setPen(QPen(kGrid, 1));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(kAxisText);
    p.drawText(QRectF(0, y - 8, LEFT - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(t, 'f', 0) + QStringLiteral("\u00B0"));
  }
  const double minuteStep = MinuteStep(scale.maxMinutes);
  for (double m = 0; m <= scale.maxMinutes + 1e-9; m += minuteStep) {
    const double xm = scale.Map({m, 0}).x();
    p.setPen(QPen(kGrid, 1));
    p.drawLine(QPointF(xm, plot.top()), QPointF(xm, plot.bottom()));
    p.setPen(kAxisText);
    const QString number = QString::number(m, 'f', 0);
    // The last minute line is the one whose next step would pass maxMinutes. Its label's box ends
    // at plot.right() + RIGHT, the widget's edge, so "min" fits.
    if (m + minuteStep > scale.maxMinutes + 1e-9) {
      p.drawText(QRectF(xm - 80, plot.bottom() + 4, 80 + RIGHT, 16), Qt::AlignRight | Qt::AlignTop,
                 tr("%1 min").arg(number));
    } else {
      p.drawText(QRectF(xm - 30, plot.bottom() + 4, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
                 number);
    }
  }
}

// The set line, the projection with the expected ready moment, and the readings.
void TTempCurve::DrawCurves(QPainter& p, const TScale& scale) const {
  const QRectF& plot = scale.plot;
  // A non-positive set temperature draws no set line.
  if (FSetTemp > 0) {
    const double y = scale.Map({0, FSetTemp}).y();
    p.setPen(QPen(kSetLine, 1.5, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  const auto path = [&scale](const QList<QPointF>& points) {
    QPainterPath line;
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QPointF at = scale.Map(points[i]);
      if (i == 0)
        line.moveTo(at);
      else
        line.lineTo(at);
    }
    return line;
  };
  // The clip is 4 pixels wider than the box, so the end dots and thick pens at its edges are whole
  // while nothing reaches into the margins.
  p.setClipRect(plot.adjusted(-4, -4, 4, 4));
  // The projection goes first, so the readings are drawn on top of it.
  if (!FProjected.isEmpty()) {
    p.setPen(QPen(kProjected, 2, Qt::DotLine, Qt::RoundCap));
    p.drawPath(path(FProjected));
    p.setPen(Qt::NoPen);
    p.setBrush(kProjected);
    p.drawEllipse(scale.Map(FProjected.last()), 3.5, 3.5);
  }
  if (!FMeasured.isEmpty()) {
    p.setPen(QPen(kMeasured, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The brush is reset here; otherwise the projection's dot brush would fill the readings' path.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path(FMeasured));
    p.setPen(Qt::NoPen);
    p.setBrush(kMeasured);
    p.drawEllipse(scale.Map(FMeasured.last()), 3.5, 3.5);
  }
  p.setClipping(false);
}

void TTempCurve::DrawNotice(QPainter& p, const QRectF& plot) const {
  p.setFont(SmallFont(14, true));
  p.setPen(kNotice);
  // Inset 20 pixels at each side and word-wrapped, centred in the box.
  p.drawText(plot.adjusted(20, 0, -20, 0), Qt::AlignCenter | Qt::TextWordWrap,
             tr("Krzywa nagrzewania pojawi się po włączeniu grzałki."));
}
