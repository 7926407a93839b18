#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QKeyEvent;
class QPainter;
class TImageList;
class TShadowEffect;

// A button drawn by one of the window's two button looks; it never draws its text.
//  "BLButton1Style": the black face (ImageListBt, picture 0) with a dark red shadow, and the
//     button's picture in a 60 x 60 box at (96, 14), at opacity 0.7 with a crimson shadow.
//  "BLButtonSSStyle": only the button's picture, centred in PictureBox(), with a grey shadow.
// The opacity (press feedback) dims the whole button, children included.
// Tab reaches it (a mouse click leaves the focus where it is); while it has the focus a blue
// rounded frame marks it, and Space or Enter presses it.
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
  // A device's switch: assistive technology sees it as checkable, checked while SwitchedOn()
  // (the device's lamp is lit). A click still only sends the command; the device's state as
  // read back decides what it shows.
  bool Switch() const { return FSwitch; }
  void SetSwitch(bool isSwitch) { FSwitch = isSwitch; }
  bool SwitchedOn() const { return FSwitchedOn; }
  // Assistive technology hears of a change, and only of a change.
  void SetSwitchedOn(bool on);

  // Picture box of the "BLButtonSSStyle" look on a button of the given size: 90 x 90 with 5
  // kept free above and below, shrunk to min(90, w) x min(90, h - 10), never below 0, centred.
  static QRect PictureBox(const QSize& buttonSize);
  // The focus mark's colour: the blue of the window's focused edit boxes.
  static QColor FocusColor();
  // Where this button's look puts its picture.
  QRect LookPictureBox() const;
  // The same for any look and button size, and whether a look draws the face.
  static QRect PictureBoxOf(const QString& look, const QSize& buttonSize);
  static bool HasFace(const QString& look);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void UpdateEffect();
  void PaintPicture(QPainter& p, bool face, qreal dpr);

  QString FLook = QStringLiteral("BLButtonSSStyle");
  const TImageList* FImages = nullptr;
  int FImageIndex = -1;
  TShadowEffect* FEffect = nullptr;
  bool FPending = false;
  bool FDimmed = false;
  bool FSwitch = false;
  bool FSwitchedOn = false;
};
