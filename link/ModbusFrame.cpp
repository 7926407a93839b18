/*
 * Parses and builds Modbus TCP frames held in QByteArrays, reading every multi-byte field as a
 * big-endian word. FrameSize tells a stream reader how many bytes the frame at the front needs,
 * ReadRequest builds a 12-byte request, and CheckReply validates a complete reply against the
 * request it answers.
 */
#include "ModbusFrame.h"

namespace ModbusFrame {

namespace {

int Byte(const QByteArray& bytes, int index) {
  // The cast through uint8_t keeps bytes above 0x7F at 128..255 instead of negative; the caller
  // keeps index inside bytes.
  return static_cast<std::uint8_t>(bytes[index]);
}

int Word(const QByteArray& bytes, int index) {
  return Byte(bytes, index) * 256 + Byte(bytes, index + 1);
}

}  // namespace

int FrameSize(const QByteArray& bytes) {
  if (bytes.size() < 6) return 0;
  // The six header bytes before unit id are added back, so length 7 gives a 13-byte frame.
  const int length = Word(bytes, 4);  // unit id + PDU
  // The smallest PDU is an exception (function code + exception code).
  if (length < 3 || length + 6 > MAX_ADU_SIZE) return -1;
  return length + 6;
}

QByteArray ReadRequest(std::uint16_t transactionId, int unit, int functionCode, int start,
                       int count) {
  const auto hi = [](int v) { return static_cast<char>((v >> 8) & 0xFF); };
  const auto lo = [](int v) { return static_cast<char>(v & 0xFF); };
  const char frame[] = {
      hi(transactionId), lo(transactionId), 0,         0,         0,         6,
      lo(unit),          lo(functionCode),  hi(start), lo(start), hi(count), lo(count)};
  return QByteArray(frame, sizeof frame);
}

std::uint16_t TransactionId(const QByteArray& frame) {
  return static_cast<std::uint16_t>(Word(frame, 0));
}

TReplyCheck CheckReply(const QByteArray& request, const QByteArray& reply, int expectedSize) {
  if (reply.size() < EXCEPTION_SIZE || request.size() < 12) return TReplyCheck::Malformed;
  if (Word(reply, 4) + 6 != reply.size()) return TReplyCheck::Malformed;
  if (Word(reply, 2) != 0) return TReplyCheck::Malformed;
  if (Byte(reply, 6) != Byte(request, 6)) return TReplyCheck::Malformed;

  const int function = Byte(reply, 7);
  const int requested = Byte(request, 7);
  // An exception is accepted before the size check, since its size differs from expectedSize.
  if (function == (requested | FC_EXCEPTION_FLAG)) return TReplyCheck::Exception;
  if (function != requested || reply.size() != expectedSize) return TReplyCheck::Malformed;

  switch (function) {
    case FC_READ_COILS:
    case FC_READ_HOLDING_REGISTERS:
      // Byte 8 counts data bytes: expectedSize 13 leaves 4, that is two registers.
      return Byte(reply, 8) == expectedSize - 9 ? TReplyCheck::Ok : TReplyCheck::Malformed;
    case FC_WRITE_SINGLE_REGISTER:
      // A write reply echoes function code, address and value, bytes 7 to 11.
      return reply.mid(7, 5) == request.mid(7, 5) ? TReplyCheck::Ok : TReplyCheck::Malformed;
    default:
      return TReplyCheck::Malformed;
  }
}

}  // namespace ModbusFrame
