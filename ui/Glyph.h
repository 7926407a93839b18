#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class TImageList;

// Shows one picture of an image list by index; an index outside the list shows nothing. With an
// ink set, the picture is shown in that colour alone: its bright parts in the ink, darker parts
// darker in proportion (the dimmed look of the seven-segment digits).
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
  QColor Ink() const { return FInk; }
  // An invalid colour shows the picture in its own colours.
  void SetInk(const QColor& ink);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TImageList* FImages = nullptr;
  int FImageIndex = -1;
  QColor FInk;
};
