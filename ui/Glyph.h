#pragma once

#include <QString>
#include <QWidget>

class TImageList;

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
