#include "TepoWidgets.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include "TepoImageList.h"

namespace {

const char* const kFontColorProperty = "FontColor";
const char* const kBaseStyleProperty = "TepoBaseStyle";

// Blur radius (pixels) for a shadow or glow softness.
qreal BlurOf(qreal softness) {
  return qMin(softness * 12.0, 16.0);
}

// The face look's shadow of the button's picture, for each picture drawn (the image lists
// keep one pixmap for each picture and size, so its cache key names it).
struct TFaceShadow {
  QImage image;
  qreal margin = 0;
};

const TFaceShadow& FaceShadowOf(const QPixmap& picture) {
  static QHash<qint64, TFaceShadow> cache;
  auto it = cache.find(picture.cacheKey());
  if (it == cache.end()) {
    TFaceShadow shadow;
    shadow.image = PictureShadow(picture, QColor(0xDC, 0x14, 0x3C), 0.6, 0.4, &shadow.margin);
    it = cache.insert(picture.cacheKey(), shadow);
  }
  return it.value();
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

void SetFontColor(QWidget* widget, const QColor& color) {
  if (!widget) return;
  // The control's own style sheet holds its font; the colour joins it there, since a style
  // sheet overrides palette colours.
  QVariant base = widget->property(kBaseStyleProperty);
  if (!base.isValid()) {
    base = widget->styleSheet();
    widget->setProperty(kBaseStyleProperty, base);
  }
  const QVariant old = widget->property(kFontColorProperty);
  if (old.isValid() && old.value<QColor>() == color && !widget->styleSheet().isEmpty()) return;
  widget->setProperty(kFontColorProperty, color);
  QColor dimmed = color;
  dimmed.setAlphaF(color.alphaF() * 0.45f);
  const QString kind = QLatin1String(widget->metaObject()->className());
  widget->setStyleSheet(
      QStringLiteral("%1 { %2 color: %3; } %1:disabled { color: %4; }")
          .arg(kind, base.toString(), color.name(QColor::HexArgb), dimmed.name(QColor::HexArgb)));
}

QColor FontColor(const QWidget* widget) {
  return widget ? widget->property(kFontColorProperty).value<QColor>() : QColor();
}

void ApplyFontColors(QWidget* root) {
  if (!root) return;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    const QVariant color = w->property(kFontColorProperty);
    if (color.isValid()) {
      w->setProperty(kFontColorProperty, QVariant());
      SetFontColor(w, color.value<QColor>());
    }
  }
}

// --- TShadowEffect -------------------------------------------------------------------------

void TShadowEffect::SetShadow(const QColor& color, qreal distance, qreal direction, qreal softness,
                              qreal opacity) {
  QColor c = color;
  c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
  setColor(c);
  const qreal rad = qDegreesToRadians(direction);
  setOffset(distance * qCos(rad), distance * qSin(rad));
  setBlurRadius(BlurOf(softness));
}

void TShadowEffect::SetOpacity(qreal opacity) {
  opacity = qBound(0.0, opacity, 1.0);
  if (qFuzzyCompare(opacity, FOpacity)) return;
  FOpacity = opacity;
  update();
}

void TShadowEffect::draw(QPainter* painter) {
  painter->save();
  painter->setOpacity(painter->opacity() * FOpacity);
  QGraphicsDropShadowEffect::draw(painter);
  painter->restore();
}

// --- TRectangle ----------------------------------------------------------------------------

TRectangle::TRectangle(QWidget* parent) : QWidget(parent) {}

void TRectangle::setFillColor(const QColor& color) {
  FFillColor = color;
  FFillKind = FillSolid;
  update();
}

void TRectangle::setFillGradient(const QBrush& brush) {
  FFillGradient = brush;
  update();
}

void TRectangle::setFillKind(FillKind kind) {
  FFillKind = kind;
  update();
}

void TRectangle::setStrokeColor(const QColor& color) {
  FStrokeColor = color;
  update();
}

void TRectangle::setStrokeThickness(qreal thickness) {
  FStrokeThickness = qMax<qreal>(0, thickness);
  update();
}

void TRectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool stroke = FStrokeColor.alpha() > 0 && FStrokeThickness > 0;
  const qreal half = stroke ? FStrokeThickness / 2 : 0;
  const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  QBrush brush = Qt::NoBrush;
  if (FFillKind == FillSolid && FFillColor.alpha() > 0) brush = FFillColor;
  if (FFillKind == FillGradient) brush = FFillGradient;
  p.setBrush(brush);
  p.setPen(stroke ? QPen(FStrokeColor, FStrokeThickness) : QPen(Qt::NoPen));
  if (brush.style() != Qt::NoBrush || stroke) p.drawRect(r);
}

void TRectangle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    FPressed = true;
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TRectangle::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = FPressed;
  FPressed = false;
  if (wasPressed && event->button() == Qt::LeftButton) {
    event->accept();
    if (rect().contains(event->position().toPoint())) emit clicked();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// --- TPicture ------------------------------------------------------------------------------

TPicture::TPicture(QWidget* parent) : QWidget(parent) {}

void TPicture::setSource(const QString& source) {
  FSource = source;
  FPixmap = QPixmap();
  update();
}

void TPicture::paintEvent(QPaintEvent*) {
  if (FSource.isEmpty()) return;
  const qreal dpr = devicePixelRatioF();
  if (FPixmap.isNull() || FPixmap.devicePixelRatio() != dpr || FPixmapBox != size()) {
    // Drawn once for each size, fitted with its aspect ratio kept.
    FPixmapBox = size();
    FPixmap = QPixmap();
    QSvgRenderer renderer(FSource);
    if (!renderer.isValid()) return;
    const QSizeF fitted =
        QSizeF(renderer.defaultSize()).scaled(QSizeF(size()) * dpr, Qt::KeepAspectRatio);
    QImage image(fitted.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    FPixmap = QPixmap::fromImage(image);
    FPixmap.setDevicePixelRatio(dpr);
  }
  const QSizeF s = FPixmap.deviceIndependentSize();
  QPainter p(this);
  p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), FPixmap);
}

// --- TGlyph --------------------------------------------------------------------------------

TGlyph::TGlyph(QWidget* parent) : QWidget(parent) {}

QString TGlyph::imageList() const {
  return FImages ? FImages->Name() : QString();
}

void TGlyph::setImageList(const QString& name) {
  SetImages(TImageList::ByName(name));
}

void TGlyph::SetImages(const TImageList* images) {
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

// --- TPie ----------------------------------------------------------------------------------

TPie::TPie(QWidget* parent) : QWidget(parent) {}

void TPie::setStartAngle(qreal angle) {
  FStartAngle = angle;
  update();
}

void TPie::setEndAngle(qreal angle) {
  FEndAngle = angle;
  update();
}

void TPie::setRotation(qreal angle) {
  FRotation = angle;
  update();
}

void TPie::setFillColor(const QColor& color) {
  FFillColor = color;
  update();
}

void TPie::setStrokeColor(const QColor& color) {
  FStrokeColor = color;
  update();
}

void TPie::setOpacity(qreal opacity) {
  FOpacity = qBound(0.0, opacity, 1.0);
  update();
}

void TPie::paintEvent(QPaintEvent*) {
  // Qt counts angles counter-clockwise from 3 o'clock, in 1/16 degree.
  const qreal span = qBound<qreal>(-360, FEndAngle - FStartAngle, 360);
  if (qFuzzyIsNull(span)) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(FOpacity);
  p.setPen(QPen(FStrokeColor, 1));
  p.setBrush(FFillColor);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (qFuzzyCompare(qAbs(span), 360)) {
    p.drawEllipse(r);
    return;
  }
  p.drawPie(r, qRound(-(FRotation + FStartAngle) * 16), qRound(-span * 16));
}

// --- TPictureButton ------------------------------------------------------------------------

TPictureButton::TPictureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  FEffect = new TShadowEffect(this);
  setGraphicsEffect(FEffect);
  UpdateEffect();
}

void TPictureButton::setLook(const QString& look) {
  FLook = look;
  UpdateEffect();
  update();
}

void TPictureButton::UpdateEffect() {
  if (FLook == QLatin1String("BLButton1Style"))
    FEffect->SetShadow(QColor(0x8B, 0x00, 0x00), 2, 45, 0.4, 0.6);
  else
    FEffect->SetShadow(QColor(0x69, 0x69, 0x69), 3, 45, 0.6, 0.8);
}

QString TPictureButton::imageList() const {
  return FImages ? FImages->Name() : QString();
}

void TPictureButton::setImageList(const QString& name) {
  SetImages(TImageList::ByName(name));
}

void TPictureButton::SetImages(const TImageList* images) {
  if (images == FImages) return;
  FImages = images;
  update();
}

void TPictureButton::setImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  update();
}

qreal TPictureButton::opacity() const {
  return FEffect->Opacity();
}

void TPictureButton::setOpacity(qreal opacity) {
  FEffect->SetOpacity(opacity);
}

QRect TPictureButton::PictureBox(const QSize& buttonSize) {
  const int w = qMax(0, qMin(90, buttonSize.width()));
  const int h = qMax(0, qMin(90, buttonSize.height() - 10));
  return QRect((buttonSize.width() - w) / 2, (buttonSize.height() - h) / 2, w, h);
}

QRect TPictureButton::LookPictureBox() const {
  if (FLook == QLatin1String("BLButton1Style")) return QRect(96, 14, 60, 60);
  return PictureBox(size());
}

QSize TPictureButton::sizeHint() const {
  if (FLook == QLatin1String("BLButton1Style")) return QSize(160, 90);
  return QSize(48, 48);
}

void TPictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!isEnabled()) p.setOpacity(0.5);
  const qreal dpr = devicePixelRatioF();
  const bool face = FLook == QLatin1String("BLButton1Style");
  if (face) {
    const QPixmap facePix = TImageList::Bt().Pixmap(0, size(), dpr);
    p.drawPixmap(rect(), facePix);
  }
  if (!FImages) return;
  const QRect box = LookPictureBox();
  const QPixmap pix = FImages->Pixmap(FImageIndex, box.size(), dpr);
  if (pix.isNull()) return;
  const QSizeF s = pix.deviceIndependentSize();
  const QPointF at(box.x() + (box.width() - s.width()) / 2,
                   box.y() + (box.height() - s.height()) / 2);
  if (face) {
    // The picture's own shadow: crimson, distance 3 at 45 degrees, softness 0.6, opacity 0.4,
    // blurred as the other shadows are; the picture over it at opacity 0.7.
    const TFaceShadow& shadow = FaceShadowOf(pix);
    const qreal offset = 3 * M_SQRT1_2;
    p.drawImage(at + QPointF(offset - shadow.margin, offset - shadow.margin), shadow.image);
    p.setOpacity(p.opacity() * 0.7);
  }
  p.drawPixmap(at, pix);
}
