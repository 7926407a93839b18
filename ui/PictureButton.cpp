/*
 * TPictureButton is a button that paints a picture from an image list, optionally over a face
 * image when its look has a face. The look also picks the shadow of the attached TShadowEffect,
 * which holds the button's opacity. Dimming, a pending ring and the switched-on state are set from
 * outside; each setter repaints or announces only on a change. Enter is made to act as Space does.
 */
#include "PictureButton.h"

#include <algorithm>

#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QtMath>

#include "AccessibleEvents.h"
#include "PictureButtonAccessible.h"
#include "ShadowEffect.h"
#include "TepoImageList.h"
#include "WindowScale.h"

namespace {

// The face look's shadow of the button's picture, for each picture drawn (the image lists
// keep one pixmap for each picture and size, so its cache key names it).
struct TFaceShadow {
  QImage image;
  qreal margin = 0;
};

// Entries are keyed by the pixmap's cache key, so each drawn pixmap has its shadow made once and
// then reused. shadow.margin is how far the shadow image starts before the picture's corner.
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

constexpr qreal DIMMED_OPACITY = 0.4;

bool IsEnter(const QKeyEvent* event) {
  // The keypad's Enter still counts, but Enter with Shift, Ctrl or another modifier goes to the
  // base class as an ordinary key.
  return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TPictureButton::TPictureButton(QWidget* parent) : QAbstractButton(parent) {
  TPictureButtonAccessible::Install();
  setFocusPolicy(Qt::TabFocus);
  // The effect is the button's child; opacity() and setOpacity() read and write it rather than the
  // painter.
  FEffect = new TShadowEffect(this);
  setGraphicsEffect(FEffect);
  // Called here so a button with the default empty look already has the grey shadow.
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
  // For a 48×48 button the box is (0, 5, 48, 38); for 160×120 it is (35, 15, 90, 90). qMax keeps
  // buttons under 10 high at a zero height.
  const int w = qMax(0, qMin(90, buttonSize.width()));
  const int h = qMax(0, qMin(90, buttonSize.height() - 10));
  return QRect((buttonSize.width() - w) / 2, (buttonSize.height() - h) / 2, w, h);
}

QColor TPictureButton::FocusColor() {
  return QColor(0x1E, 0x90, 0xFF);
}

QRect TPictureButton::LookPictureBox() const {
  // Laid out on the button as designed, then scaled with the window.
  const qreal scale = TWindowScale::Of(this);
  // At scale 1.5, a 240×135 button is laid out as 160×90, and the resulting box is scaled back up.
  if (scale == 1) return PictureBoxOf(FLook, size());
  const QSize design = (QSizeF(size()) / scale).toSize();
  return TWindowScale::Scaled(PictureBoxOf(FLook, design), scale);
}

QRect TPictureButton::PictureBoxOf(const QString& look, const QSize& buttonSize) {
  // The face look's picture sits in a fixed box, laid out for the 160×90 size that sizeHint gives
  // that look.
  if (HasFace(look)) return QRect(96, 14, 60, 60);
  return PictureBox(buttonSize);
}

bool TPictureButton::HasFace(const QString& look) {
  return look == QLatin1String("BLButton1Style");
}

QSize TPictureButton::sizeHint() const {
  if (FLook == QLatin1String("BLButton1Style")) return QSize(160, 90);
  return QSize(48, 48);
}

void TPictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Later opacities multiply onto this one: a disabled, dimmed face button draws its picture at
  // 0.5 × 0.7 × 0.4 = 0.14.
  if (!isEnabled()) p.setOpacity(0.5);
  const qreal dpr = devicePixelRatioF();
  const bool face = HasFace(FLook);
  if (face) {
    const QPixmap facePix = TImageList::Bt().Pixmap(0, size(), dpr);
    p.drawPixmap(rect(), facePix);
  }
  if (FImages) PaintPicture(p, face, dpr);
  if (hasFocus()) {
    p.setOpacity(1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(FocusColor(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  }
}

void TPictureButton::PaintPicture(QPainter& p, bool face, qreal dpr) {
  const QRect box = LookPictureBox();
  const QPixmap pix = FImages->Pixmap(FImageIndex, box.size(), dpr);
  // With a null pixmap, neither the shadow nor the pending ring is drawn.
  if (pix.isNull()) return;
  const QSizeF s = pix.deviceIndependentSize();
  // The pixmap can be smaller than the box on one side, so it is centred in the box.
  const QPointF at(box.x() + (box.width() - s.width()) / 2,
                   box.y() + (box.height() - s.height()) / 2);
  if (face) {
    // The picture's own shadow: crimson, distance 3 at 45 degrees, softness 0.6, opacity 0.4,
    // blurred as the other shadows are; the picture over it at opacity 0.7.
    const TFaceShadow& shadow = FaceShadowOf(pix);
    // Each axis moves by 3·cos 45°, about 2.12, times the window scale. The margin is taken off so
    // the shadow lines up with the picture.
    const qreal offset = 3 * M_SQRT1_2 * TWindowScale::Of(this);
    p.drawImage(at + QPointF(offset - shadow.margin, offset - shadow.margin), shadow.image);
    p.setOpacity(p.opacity() * 0.7);
  }
  if (FDimmed) p.setOpacity(p.opacity() * DIMMED_OPACITY);
  p.drawPixmap(at, pix);
  if (FPending) {
    // The pending ring is drawn at full opacity whatever the dimming or disabled state. In a 60×60
    // box it is a 56-wide circle centred on the box.
    p.setOpacity(1.0);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xAD, 0xFF, 0x2F), 2 * TWindowScale::Of(this), Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal side = std::min(box.width(), box.height()) - 4.0;
    p.drawEllipse(QRectF(0, 0, side, side).translated(box.center() - QPointF(side / 2, side / 2)));
  }
}

// Enter presses as Space does: down on the key, clicked when it is let go.
void TPictureButton::keyPressEvent(QKeyEvent* event) {
  if (!IsEnter(event)) {
    QAbstractButton::keyPressEvent(event);
    return;
  }
  // Auto-repeat is carried over, so a held Enter repeats as Space does. The acceptance is copied
  // back so an unused Enter travels on to the parent.
  QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                  event->isAutoRepeat());
  QAbstractButton::keyPressEvent(&space);
  event->setAccepted(space.isAccepted());
}

void TPictureButton::keyReleaseEvent(QKeyEvent* event) {
  if (!IsEnter(event)) {
    QAbstractButton::keyReleaseEvent(event);
    return;
  }
  QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                  event->isAutoRepeat());
  QAbstractButton::keyReleaseEvent(&space);
  event->setAccepted(space.isAccepted());
}

void TPictureButton::SetDimmed(bool dimmed) {
  if (dimmed == FDimmed) return;
  FDimmed = dimmed;
  update();
}

void TPictureButton::SetPending(bool pending) {
  if (pending == FPending) return;
  FPending = pending;
  setAccessibleDescription(pending ? tr("Wysyłanie polecenia…") : QString());
  update();
}

void TPictureButton::SetSwitchedOn(bool on) {
  if (on == FSwitchedOn) return;
  FSwitchedOn = on;
  // The new state is stored for every button, but it is announced only when FSwitch is set.
  // checked = true marks which state changed, not its value.
  if (!FSwitch) return;
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  AnnounceAccessibly(event);
}
