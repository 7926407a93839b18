// The seven-segment display of the main page.
#pragma once

class QLabel;
class TGlyph;
class TRegisterImage;

// Puts a temperature (tenths of a degree) on the three seven-segment glyphs of the display and
// refreshes the set-temperature label beside them from the register image.
class TDisplay {
 public:
  struct TControls {
    TGlyph* digit1;  // hundreds, empty below 100 degrees
    TGlyph* digit2;
    TGlyph* digit3;
    QLabel* setTemp;
  };

  TDisplay(TControls controls, const TRegisterImage& image) : FUi(controls), FImage(image) {}

  void Disp7Seg(int Val);

 private:
  TControls FUi;
  const TRegisterImage& FImage;
  int FVal7Seg = 0;  // the value last shown
};
