/*
 * Draws an SVG resource scaled to fit the widget with its aspect ratio kept, centred in the
 * widget. The rendered pixmap is kept and rebuilt only when the widget's size or device pixel
 * ratio changes. setSource drops it, so the next paint renders the new source.
 */
#include "Picture.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

TPicture::TPicture(QWidget* parent) : QWidget(parent) {}

void TPicture::setSource(const QString& source) {
  if (FSource == source) return;
  FSource = source;
  FPixmap = QPixmap();
  update();
}

void TPicture::paintEvent(QPaintEvent*) {
  if (FSource.isEmpty()) return;
  const qreal dpr = devicePixelRatioF();
  if (FPixmap.isNull() || FPixmap.devicePixelRatio() != dpr || FPixmapBox != size()) {
    // Drawn once for each size, fitted with its aspect ratio kept.
    FPixmapBox = size();
    FPixmap = QPixmap();
    QSvgRenderer renderer(FSource);
    // When the SVG cannot be read, FPixmap stays null and nothing is drawn, so every later paint
    // tries again.
    if (!renderer.isValid()) return;
    // Fitted in device pixels: a 100×50 SVG in a 40×40 widget at ratio 2 gives an 80×40 image,
    // drawn as 40×20 and offset 10 down.
    const QSizeF fitted =
        QSizeF(renderer.defaultSize()).scaled(QSizeF(size()) * dpr, Qt::KeepAspectRatio);
    QImage image(fitted.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    FPixmap = QPixmap::fromImage(image);
    FPixmap.setDevicePixelRatio(dpr);
  }
  const QSizeF s = FPixmap.deviceIndependentSize();
  QPainter p(this);
  p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), FPixmap);
}
