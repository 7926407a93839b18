/*
 * Turns two identifying registers into text for display: the controller type code into a model
 * name, the firmware number into a dotted hexadecimal version.
 */
#include "RegisterMap.h"

QString SaunaMap::ControllerTypeText(int code) {
  switch (code) {
    case 33:
      return QStringLiteral("K40");
    case 49:
      return QStringLiteral("K41");
    case 50:
      return QStringLiteral("K52");
    case 51:
      return QStringLiteral("K63");
    case 65:
      return QStringLiteral("KR40");
    case 70:
      return QStringLiteral("KR46");
    default:
      return QString();
  }
}

QString SaunaMap::FirmwareVersionText(int version) {
  // The unsigned cast keeps a negative value from printing with a minus sign; 0x5 prints "5", is
  // padded to "005" and shown as "0.05".
  QString digits = QString::number(static_cast<unsigned>(version), 16).toUpper();
  digits = digits.rightJustified(3, QLatin1Char('0'));
  return digits.insert(1, QLatin1Char('.'));
}
