// The window's looks that its description cannot hold: the style book, the glow and shadow
// effects of the display, the panels, the ready box and the logo's label, and the dimmed look of
// readings that are not live.
#pragma once

#include <QBrush>
#include <QColor>

class QWidget;
namespace Ui {
class TMainWindow;
}

// Applies the style sheet compiled into the resources to the window.
void ApplyStyleBook(QWidget* window);
// Gives the window's controls their glow and shadow effects.
void CreateEffects(Ui::TMainWindow& ui);

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white), by their relative
// luminance as for readable text: large text needs 3 at least.
double ContrastRatio(const QColor& a, const QColor& b);
// Readings that are not live are shown in a grey this far from their background: plainly dimmed
// beside the live colours, and still readable.
constexpr double DIMMED_CONTRAST = 3.5;
// The grey of dimmed readings on the given (opaque) background: the one nearest the background
// that keeps DIMMED_CONTRAST.
QColor DimmedInk(const QColor& background);
// A lit lamp's gradient, dimmed: each stop in the grey of its own lightness.
QBrush DimmedGradient(const QBrush& gradient);
