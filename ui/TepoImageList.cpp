/*
 * Holds the five process-wide lists of resource SVG paths and renders their pictures on request.
 * Each list is a function-local static, built on its first use; ByName searches them. Pixmap fits
 * a picture to the box at the given device pixel ratio and keeps the result in the list's mutable
 * cache, keyed by index, box and ratio. A repeated request therefore returns the same pixmap,
 * whose cacheKey FaceShadowOf uses.
 */
#include "TepoImageList.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// In TImageIndex order; the array's size is IMAGE_COUNT.
const char* const kIconNames[IMAGE_COUNT] = {
    "heater", "heater_ir", "heater_cb", "heater_vap", "light",     "vent",   "aroma", "temp",
    "time",   "vap",       "set",       "config",     "key_enter", "key_up", "key_dn"};

QStringList IconFiles(const QString& set) {
  QStringList files;
  // For example, set "br" and index 4 give ":/images/br/04_light.svg".
  for (int i = 0; i < IMAGE_COUNT; ++i)
    files << QStringLiteral(":/images/%1/%2_%3.svg")
                 .arg(set)
                 .arg(i, 2, 10, QLatin1Char('0'))
                 .arg(QLatin1String(kIconNames[i]));
  return files;
}

QStringList Seg7Files() {
  QStringList files;
  for (int i = 0; i < 10; ++i)
    files << QStringLiteral(":/images/seg7/led7_%1.svg").arg(i);
  // The unlit glyph lands at index 10, SEG7_EMPTY.
  files << QStringLiteral(":/images/seg7/led7_empty.svg");
  return files;
}

}  // namespace

TImageList::TImageList(QString name, QStringList files)
    : FName(std::move(name)), FFiles(std::move(files)) {}

QString TImageList::File(int index) const {
  return Has(index) ? FFiles.at(index) : QString();
}

QSize TImageList::SourceSize(int index) const {
  if (!Has(index)) return {};
  // Parses the SVG on every call; nothing here is cached.
  QSvgRenderer renderer(FFiles.at(index));
  return renderer.defaultSize();
}

QPixmap TImageList::Pixmap(int index, const QSize& box, qreal dpr) const {
  if (!Has(index) || box.isEmpty()) return {};
  // For example, "3:60x60@2".
  const QString key =
      QStringLiteral("%1:%2x%3@%4").arg(index).arg(box.width()).arg(box.height()).arg(dpr);
  auto it = FCache.constFind(key);
  if (it != FCache.constEnd()) return it.value();

  QSvgRenderer renderer(FFiles.at(index));
  // For example, a 100x50 canvas in a 60x60 box fits to 60x30, which is 120x60 device pixels at
  // ratio 2.
  QSizeF fitted = QSizeF(renderer.defaultSize()).scaled(QSizeF(box), Qt::KeepAspectRatio);
  // An SVG with no canvas size fills the whole box.
  if (fitted.isEmpty()) fitted = QSizeF(box);
  const QSize device(qMax(1, qRound(fitted.width() * dpr)), qMax(1, qRound(fitted.height() * dpr)));
  QImage image(device, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // Scoped so the painter ends before the image becomes a pixmap.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(dpr);
  FCache.insert(key, pixmap);
  return pixmap;
}

const TImageList& TImageList::SS() {
  static const TImageList list(QStringLiteral("ImageListSS"), IconFiles(QStringLiteral("ss")));
  return list;
}

const TImageList& TImageList::BR() {
  static const TImageList list(QStringLiteral("ImageListBR"), IconFiles(QStringLiteral("br")));
  return list;
}

const TImageList& TImageList::KR() {
  static const TImageList list(QStringLiteral("ImageListKR"), IconFiles(QStringLiteral("kr")));
  return list;
}

const TImageList& TImageList::Seg7() {
  static const TImageList list(QStringLiteral("ImageList7Seg"), Seg7Files());
  return list;
}

const TImageList& TImageList::Bt() {
  static const TImageList list(QStringLiteral("ImageListBt"),
                               {QStringLiteral(":/images/faces/face_0_black.svg"),
                                QStringLiteral(":/images/faces/face_1_grey.svg"),
                                QStringLiteral(":/images/faces/face_2_grey.svg")});
  return list;
}

// Calling it builds all five lists.
const TImageList* TImageList::ByName(const QString& name) {
  for (const TImageList* list : {&SS(), &BR(), &KR(), &Seg7(), &Bt()})
    if (list->Name() == name) return list;
  return nullptr;
}
