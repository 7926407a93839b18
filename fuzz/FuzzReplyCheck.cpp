// The reply checker against every kind of request the port sends.
//
// Input: request kind (coils, registers, write), first number, count or value, unit and
// transaction identifier, then the reply's bytes as they would arrive.
#include <QByteArray>

#include "FuzzInput.h"
#include "ModbusFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const int kind = in.Byte() % 3;
  const int first = in.Word();
  const int countOrValue = in.Word();
  const int unit = in.Byte();
  const int id = in.Word();
  const QByteArray reply = in.Rest();

  // The request as the port frames it, and the reply length it expects.
  const int function = kind == 0   ? ModbusFrame::FC_READ_COILS
                       : kind == 1 ? ModbusFrame::FC_READ_HOLDING_REGISTERS
                                   : ModbusFrame::FC_WRITE_SINGLE_REGISTER;
  // Blocks as large as the port's reply buffer allows.
  const int coils = countOrValue % 728 + 1;
  const int registers = countOrValue % 45 + 1;
  const int word = kind == 0 ? coils : kind == 1 ? registers : countOrValue;
  const int expected = kind == 0 ? (coils + 7) / 8 + 9 : kind == 1 ? 2 * registers + 9 : 12;
  QByteArray request;
  for (int b : {id >> 8, id & 0xFF, 0, 0, 0, 6, unit, function, first >> 8, first & 0xFF, word >> 8,
                word & 0xFF})
    request.append(static_cast<char>(b));

  const int frameSize = ModbusFrame::FrameSize(reply);
  FUZZ_CHECK(frameSize == -1 || frameSize == 0 ||
             (frameSize >= ModbusFrame::EXCEPTION_SIZE && frameSize <= ModbusFrame::MAX_ADU_SIZE));
  const QByteArray frame = frameSize > 0 ? reply.left(frameSize) : reply;
  switch (ModbusFrame::CheckReply(request, frame, expected)) {
    case ModbusFrame::TReplyCheck::Ok:
      FUZZ_CHECK(frame.size() == expected);
      FUZZ_CHECK(ModbusFrame::FrameSize(frame) == frame.size());
      FUZZ_CHECK(frame[7] == request[7] && frame[6] == request[6]);
      break;
    case ModbusFrame::TReplyCheck::Exception:
      FUZZ_CHECK(ModbusFrame::FrameSize(frame) == frame.size());
      FUZZ_CHECK((static_cast<std::uint8_t>(frame[7]) & ModbusFrame::FC_EXCEPTION_FLAG) != 0);
      break;
    case ModbusFrame::TReplyCheck::Malformed:
      break;
  }
  return 0;
}
