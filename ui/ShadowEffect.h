#pragma once

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QList>
#include <QPixmap>

// A drop shadow (or, with no offset, a glow) that also draws its widget at a settable opacity,
// so one effect gives a button both its shadow and its pressed look. The blurred shadow with
// the widget on it is kept as a picture for the last few looks of the widget (its children
// included), so a repaint that finds a look it has drawn lately blurs nothing; where the look
// is told by the properties of these widgets and labels, the widget is not even painted again.
// The effect belongs to its widget (the widget is its parent).
class TShadowEffect : public QGraphicsDropShadowEffect {
  Q_OBJECT
 public:
  explicit TShadowEffect(QObject* parent = nullptr) : QGraphicsDropShadowEffect(parent) {}
  // distance and direction (degrees, clockwise from the x axis) give the offset; softness
  // (0..) the blur; opacity the shadow colour's alpha.
  void SetShadow(const QColor& color, qreal distance, qreal direction, qreal softness,
                 qreal opacity);
  qreal Opacity() const { return FOpacity; }
  void SetOpacity(qreal opacity);

 protected:
  void draw(QPainter* painter) override;

 private:
  static constexpr qsizetype CACHE_SIZE = 3;
  struct TLook {
    size_t content;   // hash of the widget's picture and the shadow's settings
    size_t look;      // hash of the widget's and its children's properties; 0: not known
    QPixmap picture;  // shadow and widget, for the widget's place moved to the corner
  };
  // The stock drop shadow with the widget on it, for the widget's place box (device
  // coordinates) at the device pixel ratio dpr.
  QPixmap Compose(const QRect& box, qreal dpr);

  qreal FOpacity = 1.0;
  QList<TLook> FCache;  // most recently drawn first
};

// The drop shadow of a picture alone, as a TShadowEffect with the same colour, softness and
// opacity draws it for a widget (the same blur), at no offset. The image is larger than the
// picture by *margin (logical pixels) on every side: draw it at the picture's place moved by the
// shadow's offset and by -*margin.
QImage PictureShadow(const QPixmap& picture, const QColor& color, qreal softness, qreal opacity,
                     qreal* margin);
