/*
 * Builds the window's widget tree from a TSameContentTable and records what it shows. Each entry
 * becomes a QLabel, a TPicture or a plain QWidget, placed in the widget made for its parent index.
 * A second pass collects the non-empty texts and the pictures, with their boxes mapped into window
 * coordinates and whether they are visible. Texts() and Pictures() return these.
 */
#include "SameContentWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <vector>

#include "Picture.h"

// The resources of the program's window live in a static library: name them so the linker
// keeps them.
static void InitResources() {
  Q_INIT_RESOURCE(TepoSauna);
}

TSameContentWindow::TSameContentWindow(const TSameContentTable& table) {
  InitResources();
  setWindowTitle(QString::fromUtf8(table.title));
  setWindowIcon(QIcon(QString::fromUtf8(table.icon)));
  setFixedSize(table.width, table.height);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  std::vector<QWidget*> made(static_cast<size_t>(table.count), nullptr);
  for (int i = 0; i < table.count; ++i) {
    const TSameContentItem& item = table.items[i];
    // A parent index must be smaller than the entry's own, as the generator appends each control
    // before its children; made holds the widget built for each earlier index.
    QWidget* parent = item.parent >= 0 ? made[static_cast<size_t>(item.parent)] : this;
    const QString name = QString::fromUtf8(item.name);
    QWidget* widget = nullptr;
    if (item.kind == SAME_CONTENT_TEXT) {
      auto* label = new QLabel(QString::fromUtf8(item.text), parent);
      // Plain text keeps a label's text from being read as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::Alignment(item.alignment));
      label->setWordWrap(item.wordWrap);
      QFont font = QApplication::font();
      // An empty family, a zero size or a zero weight keeps the application font's value.
      if (*item.family) font.setFamilies({QString::fromUtf8(item.family)});
      if (item.pixelSize > 0) font.setPixelSize(item.pixelSize);
      if (item.weight > 0) font.setWeight(QFont::Weight(item.weight));
      label->setFont(font);
      if (item.ink != 0) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(item.ink));
        label->setPalette(palette);
      }
      widget = label;
    } else if (item.kind == SAME_CONTENT_PICTURE) {
      auto* picture = new TPicture(parent);
      picture->setSource(QString::fromUtf8(item.file));
      widget = picture;
    } else {
      widget = new QWidget(parent);
    }
    widget->setObjectName(name);
    widget->setGeometry(item.x, item.y, item.width, item.height);
    // Hiding a page also hides its children, which isVisibleTo reports in the pass below.
    if (item.hidden) widget->setVisible(false);
    made[static_cast<size_t>(i)] = widget;
  }
  // What the window shows, for its test.
  for (int i = 0; i < table.count; ++i) {
    const TSameContentItem& item = table.items[i];
    const QWidget* w = made[static_cast<size_t>(i)];
    const QRect box(w->mapTo(this, QPoint(0, 0)), w->size());
    // Texts that are empty are left out; mapTo adds up the offsets of every ancestor up to the
    // window.
    if (item.kind == SAME_CONTENT_TEXT && *item.text)
      FTexts.append({w->objectName(), static_cast<const QLabel*>(w)->text(), w->font(), box,
                     w->isVisibleTo(this)});
    else if (item.kind == SAME_CONTENT_PICTURE)
      FPictures.append({w->objectName(), QString::fromUtf8(item.file), box, w->isVisibleTo(this)});
  }
}
