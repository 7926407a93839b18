// A picture of the same-content window: an SVG from the resources drawn fitted into the widget
// with its aspect ratio kept, the first time the widget is painted (a picture never shown is
// never drawn, as in the program's window).
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class TSameContentPicture : public QWidget {
 public:
  TSameContentPicture(const QString& file, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FFile;
  QPixmap FPixmap;
};
