#include "WindowLook.h"

#include <QFile>
#include <QGradient>
#include <algorithm>
#include <cmath>

#include "ShadowEffect.h"
#include "ui_MainWindow.h"

namespace {

void AddEffect(QWidget* widget, const char* name, const QColor& color, qreal distance,
               qreal softness, qreal opacity) {
  auto* effect = new TShadowEffect(widget);
  effect->setObjectName(QLatin1String(name));
  effect->SetShadow(color, distance, 45, softness, opacity);
  widget->setGraphicsEffect(effect);
}

}  // namespace

void ApplyStyleBook(QWidget* window) {
  QFile file(QStringLiteral(":/TepoStyle.qss"));
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    window->setStyleSheet(QString::fromUtf8(file.readAll()));
}

void CreateEffects(Ui::TMainWindow& ui) {
  const QColor crimson(0xDC, 0x14, 0x3C);
  AddEffect(ui.LEDDisp1, "GlowEffect1", crimson, 0, 2, 0.6);
  AddEffect(ui.LEDDisp2, "GlowEffect2", crimson, 0, 2, 0.6);
  AddEffect(ui.LEDDisp3, "GlowEffect3", crimson, 0, 2, 0.6);
  AddEffect(ui.Rectangle2, "ShadowEffect1", Qt::black, 3, 0.3, 0.6);
  AddEffect(ui.Rectangle7, "ShadowEffect2", Qt::black, 3, 0.3, 0.6);
  AddEffect(ui.RectReady, "ShadowEffectReady", Qt::black, 3, 0.3, 0.6);
  AddEffect(ui.Label10, "ShadowEffect3", QColor(0x87, 0xCE, 0xFA), 3, 0.5, 0.6);
  // BtWiFiConnect's own shadow (ShadowEffect4: black, distance 3, softness 0.3, opacity 0.6)
  // would lie under the whole button, its face's dark red shadow included. A widget carries one
  // graphics effect, and the button's already draws that face shadow; a black shadow on the
  // page's black fill adds nothing to the picture (black at any opacity over black stays
  // black, and the face and its shadow cover it where they are drawn), so the face's shadow
  // stands for both.
}

namespace {

// Relative luminance of an sRGB colour.
double Luminance(const QColor& c) {
  const auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Lighter than a dark background, darker than a light one (below a luminance of 0.18 white
// stands out more than black does).
QColor DimmedInk(const QColor& background) {
  const double under = Luminance(background);
  const bool dark = under < 0.18;
  for (int step = 0; step <= 255; ++step) {
    const int v = dark ? step : 255 - step;
    const QColor grey(v, v, v);
    if ((Luminance(grey) > under) == dark && ContrastRatio(grey, background) >= DIMMED_CONTRAST)
      return grey;
  }
  return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QBrush DimmedGradient(const QBrush& gradient) {
  const QGradient* g = gradient.gradient();
  if (!g) return gradient;
  QGradient dimmed = *g;
  QGradientStops stops = g->stops();
  for (QGradientStop& stop : stops) {
    const int grey = qGray(stop.second.rgb());
    stop.second = QColor(grey, grey, grey, stop.second.alpha());
  }
  dimmed.setStops(stops);
  return QBrush(dimmed);
}
