// The main window's controls by their names in the window description, for tests that press
// them and read them as a user would. The window keeps its form to itself; this is the one look
// at it it grants.
#pragma once

#include "MainWindow.h"

struct TWindowControls {
  static Ui::TMainWindow& Of(TMainWindow& window) { return window; }
};

inline Ui::TMainWindow& Controls(TMainWindow& window) {
  return TWindowControls::Of(window);
}
