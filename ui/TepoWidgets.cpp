#include "TepoWidgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QSvgRenderer>
#include <QtMath>

#include "TepoImageList.h"

namespace {

const char* const kFontColorProperty = "FontColor";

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

// The colour goes into the palette, which the style sheets leave alone as long as they give no
// colour themselves: a change repaints the control and re-polishes nothing. The roles are the
// ones a style sheet's "color" sets; a disabled control shows the colour dimmed.
void ApplyFontPalette(QWidget* widget, const QColor& color) {
  QColor dimmed = color;
  dimmed.setAlphaF(color.alphaF() * 0.45f);
  QColor placeholder = color;
  placeholder.setAlpha((color.alpha() + 1) / 2);
  QColor dimmedPlaceholder = dimmed;
  dimmedPlaceholder.setAlpha((dimmed.alpha() + 1) / 2);
  QPalette palette = widget->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, disabled ? dimmed : color);
    palette.setColor(group, QPalette::PlaceholderText, disabled ? dimmedPlaceholder : placeholder);
  }
  widget->setPalette(palette);
}

bool ShowsFontColor(const QWidget* widget, const QColor& color) {
  const QPalette& palette = widget->palette();
  return palette.isBrushSet(QPalette::Active, QPalette::WindowText) &&
         palette.color(QPalette::Active, QPalette::WindowText) == color;
}

// A style sheet set later on the control or above it restores the palette it found when it
// first styled the control; this puts the current colour back after every such change.
class TFontColorKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StyleChange) {
      auto* widget = static_cast<QWidget*>(watched);
      const QColor color = FontColor(widget);
      if (!ShowsFontColor(widget, color)) ApplyFontPalette(widget, color);
    }
    return false;
  }
};

void KeepFontColor(QWidget* widget) {
  static QPointer<TFontColorKeeper> keeper;
  if (!keeper) keeper = new TFontColorKeeper(QCoreApplication::instance());
  widget->installEventFilter(keeper);  // installed once however often this is called
}

// Paints a label that PaintOpaquely made opaque, and holds its font colour: the rectangle's fill
// over the label's box, then the text as QLabel draws plain text, in the colour (dimmed while
// the label is disabled). The label as drawn is kept as a picture for each colour it showed, so
// switching between colours lays out no text.
class TOpaqueLabelPainter : public QObject {
 public:
  TOpaqueLabelPainter(QLabel* label, const QColor& color) : QObject(label), color(color) {}
  QColor color;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* label = static_cast<QLabel*>(watched);
    const auto* under = qobject_cast<const TRectangle*>(label->parentWidget());
    const QColor fill = under ? under->fillColor() : QColor(Qt::black);
    QColor ink = color;
    if (!label->isEnabled()) ink.setAlphaF(color.alphaF() * 0.45f);
    QPainter p(label);
    // The picture has the format of what the label is painted on, so its text is drawn exactly
    // as it would be drawn there.
    const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = target && target->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(target)->format()
                                      : QImage::Format_RGB32;
    const QRect box = label->contentsRect();
    const size_t look =
        qHashMulti(0, label->text(), label->font().key(), label->width(), label->height(), box.x(),
                   box.y(), box.width(), box.height(), int(label->alignment()), fill.rgba(),
                   label->devicePixelRatio(), int(format));
    if (look != FLook) {
      FLook = look;
      FPictures.clear();
    }
    auto it = FPictures.constFind(ink.rgba());
    if (it == FPictures.constEnd()) {
      const qreal dpr = label->devicePixelRatio();
      QImage image(label->size() * dpr, format);
      image.setDevicePixelRatio(dpr);
      image.fill(fill);
      QPainter ip(&image);
      ip.setFont(label->font());
      ip.setPen(ink);
      const QString text = label->text();
      const bool rtl = text.isRightToLeft();
      const int align =
          QStyle::visualAlignment(rtl ? Qt::RightToLeft : Qt::LeftToRight, label->alignment());
      ip.drawText(box, align | (rtl ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight), text);
      ip.end();
      it = FPictures.insert(ink.rgba(), image);
    }
    p.drawImage(0, 0, it.value());
    return true;
  }

 private:
  size_t FLook = 0;
  QHash<QRgb, QImage> FPictures;
};

TOpaqueLabelPainter* OpaquePainterOf(const QWidget* widget) {
  for (QObject* child : widget->children())
    if (auto* painter = dynamic_cast<TOpaqueLabelPainter*>(child)) return painter;
  return nullptr;
}

}  // namespace

bool PaintOpaquely(QLabel* label) {
  const auto* under = label ? qobject_cast<const TRectangle*>(label->parentWidget()) : nullptr;
  if (!under || under->fillKind() != TRectangle::FillSolid || under->fillColor().alpha() != 255 ||
      label->textFormat() == Qt::RichText || label->wordWrap() || label->margin() != 0 ||
      label->indent() > 0 || OpaquePainterOf(label))
    return false;
  auto* painter = new TOpaqueLabelPainter(label, FontColor(label));
  label->installEventFilter(painter);
  label->setAttribute(Qt::WA_OpaquePaintEvent);
  label->update();
  return true;
}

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
  // Called on every report for some controls: an unchanged colour returns before any look-up of
  // a property by name. The colour of a label painted opaquely is its painter's; for any other
  // control the palette set here shows the colour of the property.
  if (TOpaqueLabelPainter* painter = OpaquePainterOf(widget)) {
    if (painter->color == color) return;
    painter->color = color;
    widget->update();
    return;
  }
  if (ShowsFontColor(widget, color)) return;
  widget->setProperty(kFontColorProperty, color);
  ApplyFontPalette(widget, color);
  KeepFontColor(widget);
}

QColor FontColor(const QWidget* widget) {
  if (!widget) return QColor();
  if (const TOpaqueLabelPainter* painter = OpaquePainterOf(widget)) return painter->color;
  return widget->property(kFontColorProperty).value<QColor>();
}

void ApplyFontColors(QWidget* root) {
  if (!root) return;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    const QVariant color = w->property(kFontColorProperty);
    if (color.isValid()) {
      ApplyFontPalette(w, color.value<QColor>());
      KeepFontColor(w);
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
    key = qHashMulti(key, b->look(), b->Images(), b->imageIndex());
  } else if (auto* g = qobject_cast<const TGlyph*>(w)) {
    key = qHashMulti(key, g->Images(), g->imageIndex());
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

// --- TRectangle ----------------------------------------------------------------------------

TRectangle::TRectangle(QWidget* parent) : QWidget(parent) {}

void TRectangle::setFillColor(const QColor& color) {
  if (FFillKind == FillSolid && FFillColor == color) return;
  FFillColor = color;
  FFillKind = FillSolid;
  Changed();
}

void TRectangle::setFillGradient(const QBrush& brush) {
  if (FFillGradient == brush) return;
  FFillGradient = brush;
  Changed();
}

void TRectangle::setFillKind(FillKind kind) {
  if (FFillKind == kind) return;
  FFillKind = kind;
  Changed();
}

void TRectangle::setStrokeColor(const QColor& color) {
  if (FStrokeColor == color) return;
  FStrokeColor = color;
  Changed();
}

void TRectangle::setStrokeThickness(qreal thickness) {
  thickness = qMax<qreal>(0, thickness);
  if (FStrokeThickness == thickness) return;
  FStrokeThickness = thickness;
  Changed();
}

// A solid, opaque fill covers the whole rectangle: whatever lies under it need not be painted
// when the rectangle or a control on it is repainted.
void TRectangle::Changed() {
  const bool stroke = FStrokeColor.alpha() > 0 && FStrokeThickness > 0;
  setAttribute(Qt::WA_OpaquePaintEvent, FFillKind == FillSolid && FFillColor.alpha() == 255 &&
                                            (!stroke || FStrokeColor.alpha() == 255));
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
  if (FSource == source) return;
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

// --- TPie ----------------------------------------------------------------------------------

TPie::TPie(QWidget* parent) : QWidget(parent) {}

void TPie::setStartAngle(qreal angle) {
  if (FStartAngle == angle) return;
  FStartAngle = angle;
  update();
}

void TPie::setEndAngle(qreal angle) {
  if (FEndAngle == angle) return;
  FEndAngle = angle;
  update();
}

void TPie::setRotation(qreal angle) {
  if (FRotation == angle) return;
  FRotation = angle;
  update();
}

void TPie::setFillColor(const QColor& color) {
  if (FFillColor == color) return;
  FFillColor = color;
  update();
}

void TPie::setStrokeColor(const QColor& color) {
  if (FStrokeColor == color) return;
  FStrokeColor = color;
  update();
}

void TPie::setOpacity(qreal opacity) {
  opacity = qBound(0.0, opacity, 1.0);
  if (FOpacity == opacity) return;
  FOpacity = opacity;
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
  if (FLook == look) return;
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
