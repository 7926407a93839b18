// The window's looks that its description cannot hold: the style book and the glow and shadow
// effects of the display, the panels, the ready box and the logo's label.
#pragma once

class QWidget;
namespace Ui {
class TTepoMainNavigation;
}

// Applies the style sheet compiled into the resources to the window.
void ApplyStyleBook(QWidget* window);
// Gives the window's controls their glow and shadow effects.
void CreateEffects(Ui::TTepoMainNavigation& ui);
