// Small widgets for the looks the window needs beyond stock Qt Widgets: rectangles with solid or
// gradient fill, fitted pictures, image-list glyphs, the pie gauge and the picture buttons.
// Their properties are set by the window description (TepoMainNavigation.ui).
#pragma once

#include <QAbstractButton>
#include <QBrush>
#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class TImageList;

// Font colour of a label, check box or edit box. The window description gives it as the dynamic
// property "FontColor" (the fonts are the window style sheet's, by control); ApplyFontColors puts
// the designed colours into effect once the controls exist, SetFontColor changes one at run
// time. A disabled control shows its colour dimmed.
void SetFontColor(QWidget* widget, const QColor& color);
QColor FontColor(const QWidget* widget);
void ApplyFontColors(QWidget* root);

class QLabel;
// Makes a plain-text label that lies on a solid, opaque TRectangle paint itself opaquely: its own
// box in the rectangle's fill, then its text in its font colour, as the label would draw it. A
// change of its text or colour then repaints the label alone, not the rectangle under it, and a
// colour change goes to no palette. False (and nothing changed) where the label's parent is not
// such a rectangle.
bool PaintOpaquely(QLabel* label);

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

// A rectangle: solid colour, designed gradient or no fill, with an optional border. A click
// (press and release inside) is reported by clicked().
class TRectangle : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
  Q_PROPERTY(QBrush fillGradient READ fillGradient WRITE setFillGradient)
  Q_PROPERTY(FillKind fillKind READ fillKind WRITE setFillKind)
  Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor)
  Q_PROPERTY(qreal strokeThickness READ strokeThickness WRITE setStrokeThickness)
 public:
  enum FillKind { FillNone, FillSolid, FillGradient };
  Q_ENUM(FillKind)

  explicit TRectangle(QWidget* parent = nullptr);

  QColor fillColor() const { return FFillColor; }
  void setFillColor(const QColor& color);
  QBrush fillGradient() const { return FFillGradient; }
  void setFillGradient(const QBrush& brush);
  FillKind fillKind() const { return FFillKind; }
  void setFillKind(FillKind kind);
  QColor strokeColor() const { return FStrokeColor; }
  void setStrokeColor(const QColor& color);
  qreal strokeThickness() const { return FStrokeThickness; }
  void setStrokeThickness(qreal thickness);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Changed();

  QColor FFillColor = Qt::transparent;
  QBrush FFillGradient;
  FillKind FFillKind = FillNone;
  QColor FStrokeColor = Qt::transparent;
  qreal FStrokeThickness = 1.0;
  bool FPressed = false;
};

// A picture from the resources (SVG), drawn fitted into the widget with its aspect ratio kept.
class TPicture : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString source READ source WRITE setSource)
 public:
  explicit TPicture(QWidget* parent = nullptr);
  QString source() const { return FSource; }
  void setSource(const QString& source);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FSource;
  QPixmap FPixmap;  // the picture drawn for FPixmapBox
  QSize FPixmapBox;
};

// Shows one picture of an image list by index; an index outside the list shows nothing.
class TGlyph : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(int imageIndex READ imageIndex WRITE setImageIndex)
 public:
  explicit TGlyph(QWidget* parent = nullptr);
  QString imageList() const;
  void setImageList(const QString& name);
  const TImageList* Images() const { return FImages; }
  void SetImages(const TImageList* images);
  int imageIndex() const { return FImageIndex; }
  void setImageIndex(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TImageList* FImages = nullptr;
  int FImageIndex = -1;
};

// A pie: the sector from startAngle to endAngle (degrees, clockwise), the whole turned by
// rotation degrees clockwise from 3 o'clock. Rotation 270 starts the sector at 12 o'clock.
class TPie : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle)
  Q_PROPERTY(qreal endAngle READ endAngle WRITE setEndAngle)
  Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
  Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
  Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor)
  Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
 public:
  explicit TPie(QWidget* parent = nullptr);
  qreal startAngle() const { return FStartAngle; }
  void setStartAngle(qreal angle);
  qreal endAngle() const { return FEndAngle; }
  void setEndAngle(qreal angle);
  qreal rotation() const { return FRotation; }
  void setRotation(qreal angle);
  QColor fillColor() const { return FFillColor; }
  void setFillColor(const QColor& color);
  QColor strokeColor() const { return FStrokeColor; }
  void setStrokeColor(const QColor& color);
  qreal opacity() const { return FOpacity; }
  void setOpacity(qreal opacity);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal FStartAngle = 0;
  qreal FEndAngle = 90;
  qreal FRotation = 0;
  QColor FFillColor = Qt::white;
  QColor FStrokeColor = Qt::black;
  qreal FOpacity = 1.0;
};

// A button drawn by one of the window's two button looks; it never draws its text.
//  "BLButton1Style": the black face (ImageListBt, picture 0) with a dark red shadow, and the
//     button's picture in a 60 x 60 box at (96, 14), at opacity 0.7 with a crimson shadow.
//  "BLButtonSSStyle": only the button's picture, centred in PictureBox(), with a grey shadow.
// The opacity (press feedback) dims the whole button, children included.
class TPictureButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString look READ look WRITE setLook)
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(int imageIndex READ imageIndex WRITE setImageIndex)
  Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
 public:
  explicit TPictureButton(QWidget* parent = nullptr);

  QString look() const { return FLook; }
  void setLook(const QString& look);
  QString imageList() const;
  void setImageList(const QString& name);
  const TImageList* Images() const { return FImages; }
  void SetImages(const TImageList* images);
  int imageIndex() const { return FImageIndex; }
  void setImageIndex(int index);
  qreal opacity() const;
  void setOpacity(qreal opacity);

  // Picture box of the "BLButtonSSStyle" look on a button of the given size: 90 x 90 with 5
  // kept free above and below, shrunk to min(90, w) x min(90, h - 10), never below 0, centred.
  static QRect PictureBox(const QSize& buttonSize);
  // Where this button's look puts its picture.
  QRect LookPictureBox() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateEffect();

  QString FLook = QStringLiteral("BLButtonSSStyle");
  const TImageList* FImages = nullptr;
  int FImageIndex = -1;
  TShadowEffect* FEffect = nullptr;
};
