#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QSize>
#include <QString>

class TImageList;
class TShadowEffect;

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
  // A command of this button is on its way: a dashed ring round the picture says so.
  bool Pending() const { return FPending; }
  void SetPending(bool pending);
  // What the picture shows is not live (a device's lamps-on picture while the link is down): the
  // picture is drawn faded.
  bool Dimmed() const { return FDimmed; }
  void SetDimmed(bool dimmed);

  // Picture box of the "BLButtonSSStyle" look on a button of the given size: 90 x 90 with 5
  // kept free above and below, shrunk to min(90, w) x min(90, h - 10), never below 0, centred.
  static QRect PictureBox(const QSize& buttonSize);
  // Where this button's look puts its picture.
  QRect LookPictureBox() const;
  // The same for any look and button size, and whether a look draws the face.
  static QRect PictureBoxOf(const QString& look, const QSize& buttonSize);
  static bool HasFace(const QString& look);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateEffect();

  QString FLook = QStringLiteral("BLButtonSSStyle");
  const TImageList* FImages = nullptr;
  int FImageIndex = -1;
  TShadowEffect* FEffect = nullptr;
  bool FPending = false;
  bool FDimmed = false;
};
