/*
 * Checks the register map's texts: known controller codes give type names while other codes give
 * empty text, and a firmware version is printed as hexadecimal digits with a dot after the leading
 * one.
 */
#include <gtest/gtest.h>

#include "RegisterMap.h"

TEST(RegisterMap, ControllerTypeTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{33, "K40"},  {49, "K41"},  {50, "K52"}, {51, "K63"},
               {65, "KR40"}, {70, "KR46"}, {52, ""},    {0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(SaunaMap::ControllerTypeText(c.code), QString::fromLatin1(c.text)) << c.code;
}

TEST(RegisterMap, FirmwareVersionTexts) {
  const struct {
    int version;
    const char* text;
  } cases[] = {{0x255, "2.55"}, {0x5, "0.05"},     {0, "0.00"},
               {0xABC, "A.BC"}, {0x1234, "1.234"}, {65535, "F.FFF"}};
  for (const auto& c : cases)
    EXPECT_EQ(SaunaMap::FirmwareVersionText(c.version), QString::fromLatin1(c.text)) << c.version;
}
