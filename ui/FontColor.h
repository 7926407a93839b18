// Font colours of the window's labels, check boxes and edit boxes, and labels that paint
// themselves opaquely on their rectangle.
#pragma once

#include <QColor>

class QLabel;
class QWidget;

// Font colour of a label, check box or edit box. The window description gives it as the dynamic
// property "FontColor" (the fonts are the window style sheet's, by control); ApplyFontColors puts
// the designed colours into effect once the controls exist, SetFontColor changes one at run
// time. A disabled control shows its colour dimmed.
void SetFontColor(QWidget* widget, const QColor& color);
QColor FontColor(const QWidget* widget);
void ApplyFontColors(QWidget* root);

// Makes a plain-text label that lies on a solid, opaque TRectangle paint itself opaquely: its own
// box in the rectangle's fill, then its text in its font colour, as the label would draw it. A
// change of its text or colour then repaints the label alone, not the rectangle under it, and a
// colour change goes to no palette. False (and nothing changed) where the label's parent is not
// such a rectangle.
bool PaintOpaquely(QLabel* label);
