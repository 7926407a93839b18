#include "SameContentWindow.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "PictureButton.h"
#include "TepoImageList.h"

namespace {

// The element <property name="name"> directly under a widget's element; null when there is none.
QDomElement Property(const QDomElement& widget, const QString& name) {
  for (QDomElement p = widget.firstChildElement(QStringLiteral("property")); !p.isNull();
       p = p.nextSiblingElement(QStringLiteral("property")))
    if (p.attribute(QStringLiteral("name")) == name) return p;
  return {};
}

QString StringProperty(const QDomElement& widget, const QString& name) {
  return Property(widget, name).firstChildElement().text();
}

QRect Geometry(const QDomElement& widget) {
  const QDomElement r = Property(widget, QStringLiteral("geometry")).firstChildElement();
  const auto v = [&r](const char* tag) {
    return r.firstChildElement(QLatin1String(tag)).text().toInt();
  };
  return r.isNull() ? QRect() : QRect(v("x"), v("y"), v("width"), v("height"));
}

Qt::Alignment Alignment(const QDomElement& widget, Qt::Alignment fallback) {
  const QString set = StringProperty(widget, QStringLiteral("alignment"));
  if (set.isEmpty()) return fallback;
  const QByteArray keys = set.toLatin1().replace("Qt::", "");
  bool ok = false;
  const int value = QMetaEnum::fromType<Qt::Alignment>().keysToValue(keys.constData(), &ok);
  return ok ? Qt::Alignment(value) : fallback;
}

QColor ColorProperty(const QDomElement& widget, const QString& name) {
  const QDomElement c = Property(widget, name).firstChildElement(QStringLiteral("color"));
  if (c.isNull()) return {};
  const auto v = [&c](const char* tag) {
    return c.firstChildElement(QLatin1String(tag)).text().toInt();
  };
  return QColor(v("red"), v("green"), v("blue"),
                c.attribute(QStringLiteral("alpha"), "255").toInt());
}

// The SVG drawn fitted into box with its aspect ratio kept, at the device pixel ratio.
QPixmap Fitted(const QString& file, const QSize& box, qreal dpr) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid() || box.isEmpty()) return {};
  const QSize size = QSizeF(renderer.defaultSize())
                         .scaled(QSizeF(box) * dpr, Qt::KeepAspectRatio)
                         .toSize()
                         .expandedTo(QSize(1, 1));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

// What the program's window shows at start where the description leaves a placeholder: no
// connection yet, no plan, no link figures (the test of this window keeps the table true).
struct TStartText {
  const char* name;
  const char16_t* text;
};
constexpr TStartText kStartTexts[] = {{"LabNoLink", u"Brak połączenia"},
                                      {"LabPlan", u"Brak planu"},
                                      {"LabRoundTripValue", u"brak"},
                                      {"LabLastReplyValue", u"brak"},
                                      {"LabFailuresValue", u"0 / 0"}};

QString StartText(const QString& name, const QString& designed) {
  for (const TStartText& start : kStartTexts)
    if (name == QLatin1String(start.name)) return QString::fromUtf16(start.text);
  return designed;
}

QByteArray ResourceText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The resources of the program's window and this one's copy of its description live in static
// libraries: name them so the linker keeps them.
static void InitResources() {
  Q_INIT_RESOURCE(TepoSauna);
  Q_INIT_RESOURCE(bench_description);
}

TSameContentWindow::TSameContentWindow()
    : TSameContentWindow(
          (InitResources(), ResourceText(QStringLiteral(":/bench/WindowDescription.xml"))),
          QString::fromUtf8(ResourceText(QStringLiteral(":/TepoStyle.qss")))) {}

TSameContentWindow::TSameContentWindow(const QByteArray& description, const QString& styleBook)
    : FStyleBook(styleBook) {
  QDomDocument document;
  if (!document.setContent(description)) return;
  const QDomElement top = document.documentElement().firstChildElement(QStringLiteral("widget"));
  if (top.isNull()) return;
  FValid = true;
  setObjectName(top.attribute(QStringLiteral("name")));
  setWindowTitle(StringProperty(top, QStringLiteral("windowTitle")));
  const QDomElement icon =
      Property(top, QStringLiteral("windowIcon")).firstChildElement(QStringLiteral("iconset"));
  if (!icon.isNull())
    setWindowIcon(QIcon(icon.firstChildElement(QStringLiteral("normaloff")).text()));
  setFixedSize(Geometry(top).size());
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  for (QDomElement child = top.firstChildElement(QStringLiteral("widget")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("widget")))
    Build(child, this, true);
  PlaceNavigation();
}

// The program spreads the navigation bar's buttons with equal gaps in front of each and after
// the last; their pictures move with them.
void TSameContentWindow::PlaceNavigation() {
  auto* bar = findChild<QWidget*>(QStringLiteral("ToolBarBottom"));
  if (!bar) return;
  QList<QWidget*> buttons;
  for (QObject* child : bar->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && w->property("button").toBool()) buttons << w;
  if (buttons.isEmpty()) return;
  int used = 0;
  for (const QWidget* b : buttons)
    used += b->width();
  const int gap = (bar->width() - used) / int(buttons.size() + 1);
  int x = 0;
  for (QWidget* b : buttons) {
    x += gap;
    const QPoint by(x - b->x(), 0);
    b->move(x, b->y());
    for (TPictureShown& p : FPictures)
      if (p.name == b->objectName()) p.box.translate(by);
    x += b->width();
  }
}

void TSameContentWindow::Build(const QDomElement& element, QWidget* parent, bool visible) {
  const QString className = element.attribute(QStringLiteral("class"));
  const QString name = element.attribute(QStringLiteral("name"));
  // A page of the stacked area fills it, and only the first one shows.
  const bool page = parent->property("stacked").toBool();
  QRect box = Geometry(element);
  if (page) {
    box = QRect(QPoint(0, 0), parent->size());
    visible = visible && element.previousSiblingElement(QStringLiteral("widget")).isNull();
  }
  const QString text = StartText(name, StringProperty(element, QStringLiteral("text")));
  const bool textControl = className == QLatin1String("QLabel") ||
                           className == QLatin1String("QCheckBox") ||
                           className == QLatin1String("QPushButton");
  QWidget* widget = nullptr;
  if (textControl) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    const Qt::Alignment fallback = className == QLatin1String("QPushButton")
                                       ? Qt::AlignCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter;
    label->setAlignment(Alignment(element, fallback));
    label->setWordWrap(StringProperty(element, QStringLiteral("wordWrap")) ==
                       QLatin1String("true"));
    label->setFont(StyleBookFont(FStyleBook, className, name));
    const QColor ink = ColorProperty(element, QStringLiteral("FontColor"));
    if (ink.isValid()) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, ink);
      label->setPalette(palette);
    }
    widget = label;
  } else {
    widget = new QWidget(parent);
  }
  widget->setObjectName(name);
  widget->setGeometry(box);
  if (page) widget->setVisible(visible);
  if (className == QLatin1String("QStackedWidget")) widget->setProperty("stacked", true);
  if (className == QLatin1String("TPictureButton")) widget->setProperty("button", true);
  const QRect inWindow(widget->mapTo(this, QPoint(0, 0)), box.size());
  if (textControl && !text.isEmpty())
    FTexts.append({name, text, widget->font(), inWindow, visible});

  // Pictures: a picture's source, a glyph's or a button's picture from its image list, and the
  // face of a button drawn with one.
  const QString source = StringProperty(element, QStringLiteral("source"));
  const QString listName = StringProperty(element, QStringLiteral("imageList"));
  bool indexed = false;  // a control without an index shows no picture of its list
  const int index = StringProperty(element, QStringLiteral("imageIndex")).toInt(&indexed);
  const TImageList* list = indexed ? TImageList::ByName(listName) : nullptr;
  if (className == QLatin1String("TPicture") && !source.isEmpty()) {
    AddPicture(widget, name, source, QRect(QPoint(0, 0), box.size()), visible);
  } else if (className == QLatin1String("TGlyph") && list && list->Has(index)) {
    AddPicture(widget, name, list->File(index), QRect(QPoint(0, 0), box.size()), visible);
  } else if (className == QLatin1String("TPictureButton")) {
    const QString look = StringProperty(element, QStringLiteral("look"));
    if (TPictureButton::HasFace(look))
      AddPicture(widget, name, TImageList::Bt().File(0), QRect(QPoint(0, 0), box.size()), visible);
    if (list && list->Has(index))
      AddPicture(widget, name, list->File(index), TPictureButton::PictureBoxOf(look, box.size()),
                 visible);
  }
  for (QDomElement child = element.firstChildElement(QStringLiteral("widget")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("widget")))
    Build(child, widget, visible);
}

void TSameContentWindow::AddPicture(QWidget* parent, const QString& name, const QString& file,
                                    const QRect& box, bool visible) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(box);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(Fitted(file, box.size(), devicePixelRatioF()));
  FPictures.append({name, file, QRect(parent->mapTo(this, box.topLeft()), box.size()), visible});
}

QFont TSameContentWindow::StyleBookFont(const QString& styleBook, const QString& className,
                                        const QString& name) {
  QString sheet = styleBook;
  sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                  QRegularExpression::DotMatchesEverythingOption));
  struct TRule {
    bool byName;
    QString declarations;
  };
  QList<TRule> rules;
  static const QRegularExpression block(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
  for (auto it = block.globalMatch(sheet); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    for (QString selector : m.captured(1).split(QLatin1Char(','))) {
      selector = selector.trimmed();
      if (selector == QLatin1String("QWidget") || selector == className)
        rules.append({false, m.captured(2)});
      else if (selector == QLatin1Char('#') + name)
        rules.append({true, m.captured(2)});
    }
  }
  QFont font = QApplication::font();
  for (bool byName : {false, true}) {
    for (const TRule& rule : rules) {
      if (rule.byName != byName) continue;
      for (const QString& declaration : rule.declarations.split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = declaration.left(colon).trimmed();
        QString value = declaration.mid(colon + 1).trimmed();
        if (key == QLatin1String("font-family")) {
          font.setFamilies({value.remove(QLatin1Char('"'))});
        } else if (key == QLatin1String("font-size") && value.endsWith(QLatin1String("px"))) {
          font.setPixelSize(value.chopped(2).toInt());
        } else if (key == QLatin1String("font-size") && value.endsWith(QLatin1String("pt"))) {
          font.setPointSizeF(value.chopped(2).toDouble());
        } else if (key == QLatin1String("font-weight")) {
          bool number = false;
          const int weight = value.toInt(&number);
          font.setWeight(number                           ? QFont::Weight(weight)
                         : value == QLatin1String("bold") ? QFont::Bold
                                                          : QFont::Normal);
        }
      }
    }
  }
  return font;
}
