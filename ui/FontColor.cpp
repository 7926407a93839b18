#include "FontColor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include "Rectangle.h"

namespace {

const char* const kFontColorProperty = "FontColor";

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
