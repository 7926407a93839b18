// Renders an SVG picture into square PNG files, one for each size given: the application icon
// for the desktop's icon theme, made at build time from resources/images/TepoSauna.svg.
//
//   render_icon picture.svg SIZE out.png [SIZE out.png ...]
//
// Runs on any Qt platform; the build runs it on the offscreen one.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 4 || args.size() % 2 != 0) {
    std::fprintf(stderr, "usage: render_icon picture.svg SIZE out.png [SIZE out.png ...]\n");
    return 2;
  }
  QSvgRenderer renderer(args[1]);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  for (int i = 2; i < args.size(); i += 2) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    if (!ok || size < 1 || size > 4096) {
      std::fprintf(stderr, "not a size: %s\n", qPrintable(args[i]));
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    const QString out = args[i + 1];
    QDir().mkpath(QFileInfo(out).path());
    if (!image.save(out, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
