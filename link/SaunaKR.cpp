/*
 * Bounds-checked access to three tables (registers, coils and a 16-entry integer table), with the
 * configuration-type test and the register map's text helpers.
 */
#include "SaunaKR.h"

namespace {

template <typename Table>
bool InRange(const Table& table, int num) {
  // The sign test comes first, so the unsigned cast only sees values from 0 up.
  return num >= 0 && static_cast<std::size_t>(num) < table.size();
}

}  // namespace

int TSaunaKR::ReadTableREG(int num) const {
  return InRange(FTableREG, num) ? FTableREG[num] : 0;
}

void TSaunaKR::WriteTableREG(int num, int val) {
  if (InRange(FTableREG, num)) FTableREG[num] = val;
}

bool TSaunaKR::ReadTableBIT(int num) const {
  return InRange(FTableBIT, num) ? FTableBIT[num] : false;
}

void TSaunaKR::WriteTableBIT(int num, bool val) {
  if (InRange(FTableBIT, num)) FTableBIT[num] = val;
}

// Same rule as the other tables: an index outside 0..15 reads 0 and is ignored on write.
int TSaunaKR::ReadTableRBIT(int num) const {
  return InRange(FTableRBIT, num) ? FTableRBIT[num] : 0;
}

void TSaunaKR::WriteTableRBIT(int num, int val) {
  if (InRange(FTableRBIT, num)) FTableRBIT[num] = val;
}

int TSaunaKR::SaunaConfigType() const {
  const int type = ReadTableREG(SaunaMap::REG_CONFIG_TYPE);
  // REG 40 = 60 gives 0; REG 40 = 30 gives 1.
  return (type == 10 || type == 20 || type == 60) ? 0 : 1;
}

QString SaunaMap::ControllerTypeText(int code) {
  // An unlisted code, such as 0, falls to the default and returns an empty QString.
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
  // 0x1A prints "1A", is padded to "01A" and shown as "0.1A"; more than three digits are kept in
  // full, so 0x1234 shows "1.234".
  QString digits = QString::number(static_cast<unsigned>(version), 16).toUpper();
  digits = digits.rightJustified(3, QLatin1Char('0'));
  return digits.insert(1, QLatin1Char('.'));
}
