/*
 * Checks the register image's bounds: 120 registers and 256 bits all start at zero, writes past
 * either end or below zero leave reads at zero, and the config type reads 0 only for register
 * values 10, 20 and 60.
 */
#include <gtest/gtest.h>

#include "RegisterImage.h"

TEST(RegisterImage, NewImageIsZeroAndOutOfRangeIsIgnored) {
  TRegisterImage image;
  for (int n = 0; n < 120; ++n)
    ASSERT_EQ(image.ReadTableREG(n), 0) << n;
  for (int n = 0; n < 256; ++n)
    ASSERT_FALSE(image.ReadTableBIT(n)) << n;

  image.WriteTableREG(119, 65535);
  image.WriteTableBIT(255, true);
  // Index 120 and -1 lie just outside the register range, and 256 lies just past the bits.
  image.WriteTableREG(120, 7);
  image.WriteTableREG(-1, 7);
  image.WriteTableBIT(256, true);
  EXPECT_EQ(image.ReadTableREG(119), 65535);
  EXPECT_TRUE(image.ReadTableBIT(255));
  EXPECT_EQ(image.ReadTableREG(120), 0);
  EXPECT_EQ(image.ReadTableREG(-1), 0);
  EXPECT_FALSE(image.ReadTableBIT(256));
}

TEST(RegisterImage, ConfigTypeIsZeroOnlyFor10_20_60) {
  const struct {
    int reg40;
    int expected;
  } cases[] = {{0, 1}, {10, 0}, {11, 1}, {20, 0}, {30, 1}, {59, 1}, {60, 0}, {61, 1}};
  for (const auto& c : cases) {
    TRegisterImage image;
    image.WriteTableREG(SaunaMap::REG_CONFIG_TYPE, c.reg40);
    EXPECT_EQ(image.SaunaConfigType(), c.expected) << "REG 40 = " << c.reg40;
  }
}
