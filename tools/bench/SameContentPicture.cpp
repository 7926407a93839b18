/*
 * Draws an SVG scaled to fit the widget, with its aspect ratio kept, and centres it. The image is
 * rendered once, at the device pixel ratio, on the first paint, and FPixmap reuses it after that.
 */
#include "SameContentPicture.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

TSameContentPicture::TSameContentPicture(const QString& file, QWidget* parent)
    : QWidget(parent), FFile(file) {}

void TSameContentPicture::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  if (FPixmap.isNull()) {
    QSvgRenderer renderer(FFile);
    if (!renderer.isValid() || size().isEmpty()) return;
    // For example, an SVG whose default size is 100x50, in a 40x40 widget at ratio 2, scales to
    // 80x40 device pixels; expandedTo keeps at least 1x1.
    const QSize fitted = QSizeF(renderer.defaultSize())
                             .scaled(QSizeF(size()) * dpr, Qt::KeepAspectRatio)
                             .toSize()
                             .expandedTo(QSize(1, 1));
    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(fitted)));
    painter.end();
    FPixmap = QPixmap::fromImage(image);
    FPixmap.setDevicePixelRatio(dpr);
  }
  // deviceIndependentSize divides by the ratio, so the centring is worked out in widget
  // coordinates.
  const QSizeF s = FPixmap.deviceIndependentSize();
  QPainter p(this);
  p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), FPixmap);
}
