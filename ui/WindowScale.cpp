/*
 * Scales the window's absolutely placed controls by rewriting their geometry, style-sheet pixel
 * sizes and drop-shadow sizes from stored design values. On first contact Design saves each
 * original value as a property, and later calls read that stored value back. Every scale is
 * therefore computed from the design and never from a previous scale. Apply sets the window's size
 * and scale, then recurses through its child widgets. Of reports the scale stored on the top-level
 * window.
 */
#include "WindowScale.h"

#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

// The window's scale, and the designed values kept on each widget and effect before the first
// scale changes them.
const char* const kScale = "tepoWindowScale";
// Names of the dynamic properties that hold the design values.
const char* const kDesignSize = "tepoDesignSize";
const char* const kDesignGeometry = "tepoDesignGeometry";
const char* const kDesignSheet = "tepoDesignStyleSheet";
const char* const kDesignOffset = "tepoDesignShadowOffset";
const char* const kDesignBlur = "tepoDesignShadowBlur";

// A control of the design: not a window of its own, not a part Qt builds inside a control, and
// not placed by a layout (a layout places it again from its parent's size).
bool IsPlacedByDesign(const QWidget* widget) {
  // Names starting with "qt_" are skipped, since they belong to parts Qt builds inside a control.
  if (widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_"))) return false;
  const QWidget* parent = widget->parentWidget();
  const QLayout* layout = parent ? parent->layout() : nullptr;
  // A widget in its parent's layout is sized by that layout, so only widgets outside any layout
  // get their geometry scaled.
  return !layout || layout->indexOf(widget) < 0;
}

// The first call stores current as the design value and later calls ignore current: a 100-wide
// control scaled to 80 and then back to 1 gets 100, not 80.
template <typename T>
T Design(QObject* object, const char* name, const T& current) {
  const QVariant kept = object->property(name);
  if (kept.isValid()) return kept.value<T>();
  object->setProperty(name, QVariant::fromValue(current));
  return current;
}

void ScaleOwnLook(QWidget* widget, qreal scale) {
  const QString sheet = Design(widget, kDesignSheet, widget->styleSheet());
  // An empty sheet is left alone, so controls with no sheet of their own are not given one.
  if (!sheet.isEmpty()) widget->setStyleSheet(TWindowScale::ScaledStyleSheet(sheet, scale));
  if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect())) {
    const QPointF offset = Design(shadow, kDesignOffset, shadow->offset());
    const qreal blur = Design(shadow, kDesignBlur, shadow->blurRadius());
    shadow->setOffset(offset * scale);
    shadow->setBlurRadius(blur * scale);
  }
}

void ScaleChildren(QWidget* parent, qreal scale) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Separate windows such as dialogs are skipped along with their whole subtree.
    if (!widget || widget->isWindow()) continue;
    if (IsPlacedByDesign(widget)) {
      const QRect design = Design(widget, kDesignGeometry, widget->geometry());
      widget->setGeometry(TWindowScale::Scaled(design, scale));
    }
    ScaleOwnLook(widget, scale);
    ScaleChildren(widget, scale);
    // Every page has the size of the page area, not only the one shown.
    if (auto* pages = qobject_cast<QStackedWidget*>(widget))
      for (int i = 0; i < pages->count(); ++i)
        pages->widget(i)->setGeometry(pages->contentsRect());
  }
}

}  // namespace

void TWindowScale::Apply(QWidget* window, qreal scale) {
  // Nothing happens for a null window, a scale of zero or less, or the scale already in force; a
  // window never scaled counts as 1, so Apply(window, 1) on it stores nothing.
  if (!window || scale <= 0 || Of(window) == scale) return;
  const QSize design = Design(window, kDesignSize, window->size());
  window->setProperty(kScale, scale);
  ScaleOwnLook(window, scale);
  // A 420×884 design at 0.75 gives right edge qRound(315)-1 = 314 and bottom edge qRound(663)-1 =
  // 662, so a fixed size of 315×663.
  window->setFixedSize(Scaled(QRect(QPoint(0, 0), design), scale).size());
  ScaleChildren(window, scale);
  window->update();
}

qreal TWindowScale::Of(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  // The scale is read from the widget's top-level window, so any control on it gets the same
  // value.
  const QVariant scale = window ? window->property(kScale) : QVariant();
  return scale.isValid() ? scale.toReal() : 1.0;
}

QSize TWindowScale::DesignSize(const QWidget* window) {
  const QVariant design = window->property(kDesignSize);
  // Before any scale there is no stored size, so the current size stands for the design.
  return design.isValid() ? design.toSize() : window->size();
}

QRect TWindowScale::Scaled(const QRect& rect, qreal scale) {
  const auto at = [scale](int v) { return qRound(v * scale); };
  // Edges are scaled rather than widths, so neighbours stay touching: at 0.5, x=10 w=15 ends at
  // qRound(12.5)-1 = 12, and the next control at 25 starts at qRound(12.5) = 13.
  return QRect(QPoint(at(rect.x()), at(rect.y())),
               QPoint(at(rect.x() + rect.width()) - 1, at(rect.y() + rect.height()) - 1));
}

QString TWindowScale::ScaledStyleSheet(const QString& sheet, qreal scale) {
  if (scale == 1) return sheet;
  // Matches a px number with an optional "font-size:" in front; the prefix decides how the number
  // is rounded.
  static const QRegularExpression size(QStringLiteral("(font-size\\s*:\\s*)?(\\d+(?:\\.\\d+)?)px"));
  QString out;
  qsizetype last = 0;
  for (auto it = size.globalMatch(sheet); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const bool font = m.capturedLength(1) > 0;
    const double design = m.captured(2).toDouble();
    const double scaled = design * scale;
    // At 0.75, 14px becomes 10px as a font size (floor of 10.5) but 11px elsewhere (qRound); the
    // small epsilon keeps a product just below a whole number from dropping one more pixel.
    int px = font ? static_cast<int>(std::floor(scaled + 1e-9)) : qRound(scaled);
    // A nonzero design size never becomes 0: 1px at 0.4 rounds to 0 and is raised to 1.
    if (design > 0) px = qMax(px, 1);
    // Text up to the number, including any font-size prefix, is copied unchanged; last then skips
    // past "px".
    out += QStringView(sheet).mid(last, m.capturedStart(2) - last);
    out += QString::number(px) + QLatin1String("px");
    last = m.capturedEnd(0);
  }
  out += QStringView(sheet).mid(last);
  return out;
}
