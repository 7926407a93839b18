// Reply checks of the Modbus TCP framing, on frames built by hand.
#include <gtest/gtest.h>

#include "ModbusFrame.h"

namespace {

// Turns a hex string into raw frame bytes; QByteArray::fromHex skips characters that are not hex
// digits, so spaces may group fields.
QByteArray Hex(const char* hex) {
  return QByteArray::fromHex(hex);
}

}  // namespace

// Every reply here keeps the right byte count, and only its length field is varied. The expected
// size is the whole reply, e.g. 10 for one coil byte: 6 header bytes, then unit, function, byte
// count and data.
TEST(ModbusFrame, CheckReplyLooksAtTheLengthFieldItself) {
  // Read coils 0..7 (one data byte) and read register 14, both from unit 1.
  const QByteArray coils = Hex("000100000006010100000008");
  const QByteArray reg14 = Hex("000100000006010300 0e0001");
  const struct {
    const char* name;
    QByteArray request;
    QByteArray reply;
    int expectedSize;
    ModbusFrame::TReplyCheck result;
  } cases[] = {
      {"coils", coils, Hex("00010000000401010155"), 10, ModbusFrame::TReplyCheck::Ok},
      {"coils, length field 0xF905", coils, Hex("0001 0000 f905 01 01 01 55"), 10,
       ModbusFrame::TReplyCheck::Malformed},
      {"coils, length field one short", coils, Hex("00010000000301010155"), 10,
       ModbusFrame::TReplyCheck::Malformed},
      {"register", reg14, Hex("000100000005010302 0320"), 11, ModbusFrame::TReplyCheck::Ok},
      {"exception", reg14, Hex("000100000003018302"), 11, ModbusFrame::TReplyCheck::Exception},
      {"exception, length field 4", reg14, Hex("000100000004018302"), 11,
       ModbusFrame::TReplyCheck::Malformed},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE adds the case name to any failure, so each table row can be told apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ModbusFrame::CheckReply(c.request, c.reply, c.expectedSize), c.result);
  }
}
