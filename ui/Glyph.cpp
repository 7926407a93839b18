#include "Glyph.h"

#include <QPainter>
#include <QPixmap>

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

void TGlyph::paintEvent(QPaintEvent*) {
  if (!FImages) return;
  const QPixmap pix = FImages->Pixmap(FImageIndex, size(), devicePixelRatioF());
  if (pix.isNull()) return;
  const QSizeF s = pix.deviceIndependentSize();
  QPainter p(this);
  p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), pix);
}
