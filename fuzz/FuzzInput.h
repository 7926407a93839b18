// Reads a fuzzer's input as a stream of small values; past its end every value is 0.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

  bool AtEnd() const { return FPos >= FSize; }
  int Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  int Word() { return Byte() * 256 + Byte(); }
  // Up to n bytes (fewer at the end).
  QByteArray Bytes(std::size_t n) {
    n = n < FSize - FPos ? n : FSize - FPos;
    QByteArray b(reinterpret_cast<const char*>(FData + FPos), static_cast<qsizetype>(n));
    FPos += n;
    return b;
  }
  QByteArray Rest() { return Bytes(FSize - FPos); }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

// A broken invariant: ends the run so the fuzzer keeps the input.
#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) {       \
      std::abort();      \
    }                    \
  } while (0)
