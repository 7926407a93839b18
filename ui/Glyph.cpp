/*
 * Paints one picture of an image list, centred, and optionally recoloured to a single ink. Each
 * setter stores its value and schedules a repaint only when the value changed. paintEvent fetches
 * the pixmap at the widget's size and pixel ratio, inks it if the ink is valid, then draws it.
 */
#include "Glyph.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "TepoImageList.h"

TGlyph::TGlyph(QWidget* parent) : QWidget(parent) {}

QString TGlyph::imageList() const {
  return FImages ? FImages->Name() : QString();
}

void TGlyph::setImageList(const QString& name) {
  SetImages(TImageList::ByName(name));
}

void TGlyph::SetImages(const TImageList* images) {
  if (FImages == images) return;
  FImages = images;
  update();
}

void TGlyph::setImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  update();
}

void TGlyph::SetInk(const QColor& ink) {
  if (ink == FInk) return;
  FInk = ink;
  update();
}

namespace {

// A colour at least this bright (its largest component) counts as the picture's full light.
constexpr int kLit = 200;

// The picture in the ink alone, each pixel as bright as the picture's pixel there.
QPixmap Inked(const QPixmap& pix, const QColor& ink) {
  QImage image = pix.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      // A pixel whose largest component is 100 gets half the ink, and one at 200 or brighter gets
      // the full ink; alpha is kept.
      const double f = std::min(1.0, std::max({qRed(p), qGreen(p), qBlue(p)}) / double(kLit));
      line[x] =
          qRgba(qRound(ink.red() * f), qRound(ink.green() * f), qRound(ink.blue() * f), qAlpha(p));
    }
  }
  QPixmap out = QPixmap::fromImage(image);
  out.setDevicePixelRatio(pix.devicePixelRatio());
  return out;
}

}  // namespace

void TGlyph::paintEvent(QPaintEvent*) {
  if (!FImages) return;
  QPixmap pix = FImages->Pixmap(FImageIndex, size(), devicePixelRatioF());
  if (pix.isNull()) return;
  if (FInk.isValid()) pix = Inked(pix, FInk);
  // The offsets use the device-independent size, so a pixmap made for a higher pixel ratio still
  // centres correctly.
  const QSizeF s = pix.deviceIndependentSize();
  QPainter p(this);
  p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), pix);
}
