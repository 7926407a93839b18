#include "Display.h"

#include <QString>

#include "UTepoSauna.h"

void TDisplay::Disp7Seg(int Val) {
  FVal7Seg = Val;
  const int d1 = Val / 1000;
  const int d2 = (Val % 1000) / 100;
  const int d3 = (Val % 100) / 10;
  TTepoMainNavigation* w = Tepo::TepoMainNavigation;
  w->LEDDisp1->setImageIndex(d1 > 0 ? d1 : SEG7_EMPTY);
  w->LEDDisp2->setImageIndex(d2);
  w->LEDDisp3->setImageIndex(d3);
  const int setTemp = Tepo::Port->Image().ReadTableREG(SaunaMap::REG_SET_TEMP);
  w->LabelTempSet->setText(QString::number(setTemp / 10) + QStringLiteral("\u00B0") +
                           QStringLiteral("C"));
}
