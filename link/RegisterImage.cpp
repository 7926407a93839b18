/*
 * Bounds-checked access to the image's register and coil tables, and the configuration-type test
 * on REG 40.
 */
#include "RegisterImage.h"

namespace {

template <typename Table>
bool InRange(const Table& table, int num) {
  // Negative numbers stop at the sign test before the unsigned cast; of the 120 registers, 119
  // passes and 120 fails.
  return num >= 0 && static_cast<std::size_t>(num) < table.size();
}

}  // namespace

int TRegisterImage::ReadTableREG(int num) const {
  return InRange(FTableREG, num) ? FTableREG[num] : 0;
}

void TRegisterImage::WriteTableREG(int num, int val) {
  if (InRange(FTableREG, num)) FTableREG[num] = val;
}

bool TRegisterImage::ReadTableBIT(int num) const {
  return InRange(FTableBIT, num) ? FTableBIT[num] : false;
}

void TRegisterImage::WriteTableBIT(int num, bool val) {
  if (InRange(FTableBIT, num)) FTableBIT[num] = val;
}

int TRegisterImage::SaunaConfigType() const {
  const int type = ReadTableREG(SaunaMap::REG_CONFIG_TYPE);
  // REG 40 = 20 gives 0; any other value, such as 0 in a fresh image, gives 1.
  return (type == 10 || type == 20 || type == 60) ? 0 : 1;
}
