// Modbus TCP framing: finding a frame in a byte stream and checking a reply against its request.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace ModbusFrame {

inline constexpr int MBAP_SIZE = 7;  // transaction id, protocol id, length, unit id
inline constexpr int MAX_ADU_SIZE = 260;
inline constexpr int EXCEPTION_SIZE = MBAP_SIZE + 2;  // function code | 0x80, exception code

// Function codes the port sends.
inline constexpr int FC_READ_COILS = 1;
inline constexpr int FC_READ_HOLDING_REGISTERS = 3;
inline constexpr int FC_WRITE_SINGLE_REGISTER = 6;
inline constexpr int FC_EXCEPTION_FLAG = 0x80;  // set in the function code of an exception

// Size of the frame that starts at the beginning of bytes, from its length field:
// 0 while fewer than 6 bytes are known, -1 when the length field cannot be that of a frame.
int FrameSize(const QByteArray& bytes);

// A 12-byte read request (Read Coils or Read Holding Registers): count items from start.
QByteArray ReadRequest(std::uint16_t transactionId, int unit, int functionCode, int start,
                       int count);

// Transaction identifier of a frame (its first two bytes, big-endian).
std::uint16_t TransactionId(const QByteArray& frame);

enum class TReplyCheck : std::uint8_t {
  Ok,
  Exception,  // the server answered with a Modbus exception
  Malformed,  // not a valid answer to the request
};

// Checks a complete reply frame whose transaction identifier matches the request's: its length
// field against its size, protocol id 0, the request's unit and function code, the expected size
// (expectedSize bytes, with the matching byte count), and for a write the echo of the request.
TReplyCheck CheckReply(const QByteArray& request, const QByteArray& reply, int expectedSize);

}  // namespace ModbusFrame
