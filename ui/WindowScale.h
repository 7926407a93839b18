// The window drawn smaller or larger as a whole: its controls are placed by absolute geometry, so
// a uniform scale moves and sizes every control, scales the fonts and the other pixel sizes of the
// style sheets and the drop shadows, and tells the controls that paint themselves by how much.
#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

class QWidget;

class TWindowScale {
 public:
  // The smallest scale the window is shown at: below it the texts get too small to read.
  static constexpr qreal MIN_SCALE = 0.75;

  // Scales the window and everything on it by scale against its designed look (the look it has
  // before its first scale). Any scale may follow any other; 1 gives the designed window back
  // exactly. Dialogs and other windows the window owns keep their own geometry.
  static void Apply(QWidget* window, qreal scale);
  // The scale of the window the widget is on; 1 for a window never scaled.
  static qreal Of(const QWidget* widget);
  // The window's size as designed (its size before its first scale).
  static QSize DesignSize(const QWidget* window);

  // A rectangle of the designed window at the scale: its edges are rounded, so controls that
  // touch in the design still touch.
  static QRect Scaled(const QRect& rect, qreal scale);
  // The style sheet with each pixel size at the scale: a font size rounded down (a text never
  // grows past its scaled box), any other size rounded, and never 0 where the design has some.
  static QString ScaledStyleSheet(const QString& sheet, qreal scale);
};
