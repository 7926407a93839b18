#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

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
