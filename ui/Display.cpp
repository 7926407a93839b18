/*
 * Shows a temperature on three digit glyphs, with the register image's set temperature beside it.
 */
#include "Display.h"

#include <QLabel>
#include <QString>

#include "Glyph.h"
#include "RegisterImage.h"
#include "RegisterMap.h"
#include "TepoImageList.h"

void TDisplay::Disp7Seg(int Val) {
  FVal7Seg = Val;
  // The tenths are dropped: 853 gives the digits 0, 8 and 5, and the leading 0 shows as blank.
  const int d1 = Val / 1000;
  const int d2 = (Val % 1000) / 100;
  const int d3 = (Val % 100) / 10;
  FUi.digit1->setImageIndex(d1 > 0 ? d1 : SEG7_EMPTY);
  FUi.digit2->setImageIndex(d2);
  FUi.digit3->setImageIndex(d3);
  const int setTemp = FImage.ReadTableREG(SaunaMap::REG_SET_TEMP);
  FUi.setTemp->setText(QString::number(setTemp / 10) + QStringLiteral("\u00B0") +
                       QStringLiteral("C"));
}
