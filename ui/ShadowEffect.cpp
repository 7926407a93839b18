#include "ShadowEffect.h"

#include <QGradient>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QtMath>

#include "Glyph.h"
#include "PictureButton.h"
#include "Rectangle.h"

namespace {

// Blur radius (pixels) for a shadow or glow softness.
qreal BlurOf(qreal softness) {
  return qMin(softness * 12.0, 16.0);
}

}  // namespace

QImage PictureShadow(const QPixmap& picture, const QColor& color, qreal softness, qreal opacity,
                     qreal* margin) {
  // Drawn by a shadow effect on the picture in a scene of its own, in device pixels as the
  // effects of the widgets draw. The effect's offset puts the shadow beside the picture, where
  // it is cut out with nothing of the picture itself.
  const qreal dpr = picture.devicePixelRatio();
  QPixmap source = picture;
  source.setDevicePixelRatio(1);
  const int pad = qCeil(BlurOf(softness)) + 2;
  const QSize size = source.size() + QSize(2 * pad, 2 * pad);
  QImage out;
  if (source.isNull()) {
    out = QImage(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
  } else {
    QGraphicsScene scene;
    QGraphicsPixmapItem* item = scene.addPixmap(source);
    auto* effect = new TShadowEffect;
    effect->SetShadow(color, 0, 0, softness, opacity);
    effect->setOffset(size.width(), 0);
    item->setGraphicsEffect(effect);
    QImage both(size.width() * 2, size.height(), QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::transparent);
    QPainter p(&both);
    scene.render(&p, QRectF(both.rect()), QRectF(QPointF(-pad, -pad), QSizeF(both.size())));
    p.end();
    out = both.copy(QRect(QPoint(size.width(), 0), size));
  }
  out.setDevicePixelRatio(dpr);
  if (margin) *margin = pad / dpr;
  return out;
}

void TShadowEffect::SetShadow(const QColor& color, qreal distance, qreal direction, qreal softness,
                              qreal opacity) {
  QColor c = color;
  c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
  setColor(c);
  const qreal rad = qDegreesToRadians(direction);
  setOffset(distance * qCos(rad), distance * qSin(rad));
  setBlurRadius(BlurOf(softness));
  FCache.clear();
}

void TShadowEffect::SetOpacity(qreal opacity) {
  opacity = qBound(0.0, opacity, 1.0);
  if (qFuzzyCompare(opacity, FOpacity)) return;
  FOpacity = opacity;
  update();
}

namespace {

// What a widget and its children look like, as far as these widgets and labels go: equal keys,
// equal pictures. False for a widget of any other kind, whose look cannot be told this way.
bool AddLookOf(const QWidget* w, size_t& key) {
  if (!w->isVisible()) return true;
  key = qHashMulti(key, w->metaObject(), w->x(), w->y(), w->width(), w->height(), w->isEnabled());
  if (auto* r = qobject_cast<const TRectangle*>(w)) {
    key = qHashMulti(key, int(r->fillKind()), r->fillColor().rgba(), r->strokeColor().rgba(),
                     r->strokeThickness());
    if (const QGradient* g = r->fillGradient().gradient())
      for (const QGradientStop& stop : g->stops())
        key = qHashMulti(key, stop.first, stop.second.rgba());
  } else if (auto* b = qobject_cast<const TPictureButton*>(w)) {
    key = qHashMulti(key, b->look(), b->Images(), b->imageIndex(), b->Pending(), b->Dimmed(),
                     b->hasFocus());
  } else if (auto* g = qobject_cast<const TGlyph*>(w)) {
    key = qHashMulti(key, g->Images(), g->imageIndex(), g->Ink().rgba(), g->Ink().isValid());
  } else if (auto* l = qobject_cast<const QLabel*>(w)) {
    key = qHashMulti(key, l->text(), l->palette().color(QPalette::WindowText).rgba(),
                     int(l->alignment()), l->font().key(), l->wordWrap());
  } else {
    return false;
  }
  for (const QObject* child : w->children()) {
    if (auto* cw = qobject_cast<const QWidget*>(child))
      if (!AddLookOf(cw, key)) return false;
  }
  return true;
}

}  // namespace

void TShadowEffect::draw(QPainter* painter) {
  painter->save();
  painter->setOpacity(painter->opacity() * FOpacity);
  auto* widget = qobject_cast<QWidget*>(parent());
  if ((blurRadius() <= 0 && offset().isNull()) || FOpacity < 1.0 || !widget) {
    // Nothing to keep, or a button held down: drawn as it comes, the shadow and the widget
    // each at the opacity.
    QGraphicsDropShadowEffect::draw(painter);
    painter->restore();
    return;
  }
  const qreal dpr = painter->device()->devicePixelRatio();
  const size_t settings =
      qHashMulti(0, dpr, color().rgba(), offset().x(), offset().y(), blurRadius());
  // A look drawn lately is drawn again from its picture, without asking the widget to paint.
  size_t look = settings;
  const bool known = AddLookOf(widget, look);
  qsizetype found = -1;
  // Where the effect's source puts the widget's picture (device coordinates), and how large.
  QRect box =
      boundingRectFor(painter->worldTransform().mapRect(QRectF(widget->rect()))).toAlignedRect();
  const auto fits = [&box](const TLook& kept) {
    return kept.picture.deviceIndependentSize().toSize() == box.size();
  };
  if (known) {
    for (qsizetype i = 0; i < FCache.size() && found < 0; ++i)
      if (FCache.at(i).look == look && fits(FCache.at(i))) found = i;
    if (found < 0) {
      FCache.prepend({0, look, Compose(box, dpr)});
      found = 0;
    }
  } else {
    // The widget with its children as they look now; the shadow is blurred again only when
    // this picture is not one that the effect has drawn lately.
    QPoint at;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &at, PadToEffectiveBoundingRect);
    if (source.isNull()) {
      painter->restore();
      return;
    }
    box = QRect(at, source.deviceIndependentSize().toSize());
    const QImage image = source.toImage();
    const size_t content = qHashMulti(qHashBits(image.constBits(), size_t(image.sizeInBytes())),
                                      image.width(), image.height(), settings);
    for (qsizetype i = 0; i < FCache.size() && found < 0; ++i)
      if (FCache.at(i).content == content && fits(FCache.at(i))) found = i;
    if (found < 0) {
      FCache.prepend({content, 0, Compose(box, source.devicePixelRatio())});
      found = 0;
    }
  }
  if (found > 0) FCache.move(found, 0);
  if (FCache.size() > CACHE_SIZE) FCache.removeLast();
  painter->setWorldTransform(QTransform());
  painter->drawPixmap(box.topLeft(), FCache.constFirst().picture);
  painter->restore();
}

QPixmap TShadowEffect::Compose(const QRect& box, qreal dpr) {
  // The stock drop shadow, drawn into a picture of its own instead of onto the window. It
  // draws in device coordinates at the widget's place, box; the viewport moves that place to
  // the picture's corner.
  QImage image(box.size() * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setViewport(QRect(-box.topLeft(), box.size()));
    p.setWindow(QRect(QPoint(0, 0), box.size()));
    QGraphicsDropShadowEffect::draw(&p);
  }
  return QPixmap::fromImage(std::move(image));
}
