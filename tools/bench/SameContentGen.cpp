// Writes the table of the same-content window (SameContentItem.h) from the window description
// and the style book, at build time:
//   TepoSameContentGen MainWindow.ui TepoStyle.qss SameContentItems.cpp
// Every text of a label, check box or push button becomes a text item with the same text, font
// (from the style book's rules by class and by name), alignment and place; every picture (a
// picture's source, a glyph's or a button's picture from its image list, a button's face) a
// picture item in the same box; every other control an empty box of its size, so the tree has
// the program's shape. Pages of the stacked area other than the first are hidden.
#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QList>
#include <QMetaEnum>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <cstdio>

#include "PictureButton.h"
#include "TepoImageList.h"

namespace {

// What the program's window shows at start where the description leaves a placeholder: no
// connection yet, no plan, no link figures, and no readings before the first reply: unlit digits,
// dashes, and the note that no controller has answered in place of the controller's box (the test
// of the same-content window keeps this true).
const struct {
  const char* name;
  const char16_t* text;
} kStartTexts[] = {{"LabNoLink", u"Brak połączenia"}, {"LabPlan", u"Brak planu"},
                   {"LabRoundTripValue", u"brak"},    {"LabLastReplyValue", u"brak"},
                   {"LabFailuresValue", u"0 / 0"},    {"LabelTempSet", u"--\u00B0C"},
                   {"LabWorkTimer", u"--:--"},        {"LabSetWorkTime", u"--:--"}};
const char* const kStartHidden[] = {"Rectangle2", "Rectangle7"};
const char* const kStartUnlit[] = {"LEDDisp1", "LEDDisp2", "LEDDisp3"};

struct TItem {
  int kind = 0;
  int parent = -1;
  QString name;
  QRect box;
  bool hidden = false;
  QString text;
  int alignment = 0;
  bool wordWrap = false;
  QString family;
  int pixelSize = 0;
  int weight = 0;
  unsigned ink = 0;
  QString file;
  bool button = false;  // a picture button (the navigation bar spreads them)
};

struct TFontRule {
  QString selector;
  QString family;
  int pixelSize = 0;
  int weight = 0;
};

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

int Alignment(const QDomElement& widget, Qt::Alignment fallback) {
  const QString set = StringProperty(widget, QStringLiteral("alignment"));
  if (set.isEmpty()) return int(fallback);
  const QByteArray keys = set.toLatin1().replace("Qt::", "");
  bool ok = false;
  const int value = QMetaEnum::fromType<Qt::Alignment>().keysToValue(keys.constData(), &ok);
  return ok ? value : int(fallback);
}

unsigned Ink(const QDomElement& widget) {
  const QDomElement c =
      Property(widget, QStringLiteral("FontColor")).firstChildElement(QStringLiteral("color"));
  if (c.isNull()) return 0;
  const auto v = [&c](const char* tag) {
    return unsigned(c.firstChildElement(QLatin1String(tag)).text().toInt()) & 0xFF;
  };
  const unsigned alpha = unsigned(c.attribute(QStringLiteral("alpha"), "255").toInt()) & 0xFF;
  return (alpha << 24) | (v("red") << 16) | (v("green") << 8) | v("blue");
}

QList<TFontRule> FontRules(QString sheet) {
  sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                  QRegularExpression::DotMatchesEverythingOption));
  QList<TFontRule> rules;
  static const QRegularExpression block(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
  for (auto it = block.globalMatch(sheet); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    TFontRule rule;
    for (const QString& declaration : m.captured(2).split(QLatin1Char(';'))) {
      const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
      if (colon < 0) continue;
      const QString key = declaration.left(colon).trimmed();
      QString value = declaration.mid(colon + 1).trimmed();
      if (key == QLatin1String("font-family")) {
        rule.family = value.remove(QLatin1Char('"'));
      } else if (key == QLatin1String("font-size") && value.endsWith(QLatin1String("px"))) {
        rule.pixelSize = value.chopped(2).toInt();
      } else if (key == QLatin1String("font-weight")) {
        bool number = false;
        const int weight = value.toInt(&number);
        rule.weight = number                           ? weight
                      : value == QLatin1String("bold") ? int(QFont::Bold)
                                                       : int(QFont::Normal);
      }
    }
    if (rule.family.isEmpty() && rule.pixelSize == 0 && rule.weight == 0) continue;
    for (const QString& selector : m.captured(1).split(QLatin1Char(','))) {
      rule.selector = selector.trimmed();
      rules.append(rule);
    }
  }
  return rules;
}

class TGenerator {
 public:
  explicit TGenerator(QList<TFontRule> rules) : FRules(std::move(rules)) {}

  QList<TItem> items;

  void Build(const QDomElement& element, int parent, const QSize& parentSize, bool page,
             bool firstPage);
  void PlaceNavigation();

 private:
  void Font(TItem& item, const QString& className) const;
  void AddPicture(int parent, const QString& name, const QString& file, const QRect& box);

  QList<TFontRule> FRules;
};

// The font from the rules by class (QWidget the class of all) first, then those by name; a later
// rule over an earlier one.
void TGenerator::Font(TItem& item, const QString& className) const {
  const QString id = QLatin1Char('#') + item.name;
  for (bool byName : {false, true}) {
    for (const TFontRule& rule : FRules) {
      const bool applies =
          byName ? rule.selector == id
                 : rule.selector == QLatin1String("QWidget") || rule.selector == className;
      if (!applies) continue;
      if (!rule.family.isEmpty()) item.family = rule.family;
      if (rule.pixelSize > 0) item.pixelSize = rule.pixelSize;
      if (rule.weight > 0) item.weight = rule.weight;
    }
  }
}

void TGenerator::AddPicture(int parent, const QString& name, const QString& file,
                            const QRect& box) {
  TItem picture;
  picture.kind = 2;
  picture.parent = parent;
  picture.name = name;
  picture.box = box;
  picture.file = file;
  items.append(picture);
}

void TGenerator::Build(const QDomElement& element, int parent, const QSize& parentSize, bool page,
                       bool firstPage) {
  const QString className = element.attribute(QStringLiteral("class"));
  TItem item;
  item.parent = parent;
  item.name = element.attribute(QStringLiteral("name"));
  item.box = page ? QRect(QPoint(0, 0), parentSize) : Geometry(element);
  item.hidden = page && !firstPage;
  for (const char* hidden : kStartHidden)
    if (item.name == QLatin1String(hidden)) item.hidden = true;
  item.button = className == QLatin1String("TPictureButton");
  const bool textControl = className == QLatin1String("QLabel") ||
                           className == QLatin1String("QCheckBox") ||
                           className == QLatin1String("QPushButton");
  if (textControl) {
    item.kind = 1;
    item.text = StringProperty(element, QStringLiteral("text"));
    for (const auto& start : kStartTexts)
      if (item.name == QLatin1String(start.name)) item.text = QString::fromUtf16(start.text);
    item.alignment = Alignment(element, className == QLatin1String("QPushButton")
                                            ? Qt::AlignCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
    item.wordWrap = StringProperty(element, QStringLiteral("wordWrap")) == QLatin1String("true");
    Font(item, className);
    item.ink = Ink(element);
  }
  const int index = int(items.size());
  items.append(item);

  // Pictures: a picture's source, a glyph's or a button's picture from its image list, and the
  // face of a button drawn with one. A control with no index shows no picture of its list.
  const QRect whole(QPoint(0, 0), item.box.size());
  const QString source = StringProperty(element, QStringLiteral("source"));
  bool indexed = false;
  int imageIndex = StringProperty(element, QStringLiteral("imageIndex")).toInt(&indexed);
  for (const char* unlit : kStartUnlit)
    if (item.name == QLatin1String(unlit)) imageIndex = SEG7_EMPTY;
  const TImageList* list =
      indexed ? TImageList::ByName(StringProperty(element, QStringLiteral("imageList"))) : nullptr;
  if (className == QLatin1String("TPicture") && !source.isEmpty()) {
    AddPicture(index, item.name, source, whole);
  } else if (className == QLatin1String("TGlyph") && list && list->Has(imageIndex)) {
    AddPicture(index, item.name, list->File(imageIndex), whole);
  } else if (item.button) {
    const QString look = StringProperty(element, QStringLiteral("look"));
    if (TPictureButton::HasFace(look))
      AddPicture(index, item.name, TImageList::Bt().File(0), whole);
    if (list && list->Has(imageIndex))
      AddPicture(index, item.name, list->File(imageIndex),
                 TPictureButton::PictureBoxOf(look, item.box.size()));
  }
  const bool stacked = className == QLatin1String("QStackedWidget");
  bool first = true;
  for (QDomElement child = element.firstChildElement(QStringLiteral("widget")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("widget"))) {
    Build(child, index, item.box.size(), stacked, first);
    first = false;
  }
}

// The program spreads the navigation bar's buttons with equal gaps in front of each and after
// the last.
void TGenerator::PlaceNavigation() {
  int bar = -1;
  for (int i = 0; i < items.size(); ++i)
    if (items[i].name == QLatin1String("ToolBarBottom")) bar = i;
  if (bar < 0) return;
  QList<int> buttons;
  int used = 0;
  for (int i = 0; i < items.size(); ++i)
    if (items[i].parent == bar && items[i].button) {
      buttons << i;
      used += items[i].box.width();
    }
  if (buttons.isEmpty()) return;
  const int gap = (items[bar].box.width() - used) / int(buttons.size() + 1);
  int x = 0;
  for (int i : buttons) {
    x += gap;
    items[i].box.moveLeft(x);
    x += items[i].box.width();
  }
}

QByteArray Literal(const QString& text) {
  QByteArray out = "\"";
  for (const char c : text.toUtf8()) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      out += QByteArray("\\") + QByteArray::number(u, 8).rightJustified(3, '0');
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DESCRIPTION.ui STYLEBOOK.qss OUT.cpp\n", argv[0]);
    return 2;
  }
  QFile ui(QString::fromLocal8Bit(argv[1]));
  QFile qss(QString::fromLocal8Bit(argv[2]));
  QDomDocument document;
  if (!ui.open(QIODevice::ReadOnly) || !qss.open(QIODevice::ReadOnly) ||
      !document.setContent(ui.readAll())) {
    std::fprintf(stderr, "%s: cannot read %s or %s\n", argv[0], argv[1], argv[2]);
    return 1;
  }
  const QDomElement top = document.documentElement().firstChildElement(QStringLiteral("widget"));
  TGenerator generator(FontRules(QString::fromUtf8(qss.readAll())));
  const QRect window = Geometry(top);
  for (QDomElement child = top.firstChildElement(QStringLiteral("widget")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("widget")))
    generator.Build(child, -1, window.size(), false, false);
  generator.PlaceNavigation();

  QByteArray out =
      "// Written by TepoSameContentGen from the window description and the style book.\n"
      "#include \"SameContentItem.h\"\n\nnamespace {\nconst TSameContentItem kItems[] = {\n";
  for (const TItem& i : generator.items) {
    out +=
        QStringLiteral("    {%1, %2, ").arg(i.kind).arg(i.parent).toUtf8() + Literal(i.name) +
        QStringLiteral(", %1, %2, %3, %4, %5, ")
            .arg(i.box.x())
            .arg(i.box.y())
            .arg(i.box.width())
            .arg(i.box.height())
            .arg(i.hidden ? "true" : "false")
            .toUtf8() +
        Literal(i.text) +
        QStringLiteral(", %1, %2, ").arg(i.alignment).arg(i.wordWrap ? "true" : "false").toUtf8() +
        Literal(i.family) +
        QStringLiteral(", %1, %2, 0x%3u, ")
            .arg(i.pixelSize)
            .arg(i.weight)
            .arg(i.ink, 8, 16, QLatin1Char('0'))
            .toUtf8() +
        Literal(i.file) + "},\n";
  }
  const QDomElement icon =
      Property(top, QStringLiteral("windowIcon")).firstChildElement(QStringLiteral("iconset"));
  out += "};\n}  // namespace\n\nconst TSameContentTable kSameContentTable = {" +
         Literal(StringProperty(top, QStringLiteral("windowTitle"))) + ", " +
         Literal(icon.firstChildElement(QStringLiteral("normaloff")).text()) +
         QStringLiteral(", %1, %2, kItems, %3};\n")
             .arg(window.width())
             .arg(window.height())
             .arg(generator.items.size())
             .toUtf8();
  QFile file(QString::fromLocal8Bit(argv[3]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
