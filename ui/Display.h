// The seven-segment display of the main page.
#pragma once

// Puts a temperature (tenths of a degree) on the three seven-segment glyphs of the display and
// refreshes the set-temperature label beside them.
class TDisplay {
 public:
  void Disp7Seg(int Val);

 private:
  int FVal7Seg = 0;  // the value last shown
};
