// The requests a fake client was handed, read back from their Modbus TCP frames: function code,
// register and count (reads) or value (writes).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "FakeController.h"

struct TSentRequest {
  int function, reg, countOrValue;
  bool operator==(const TSentRequest&) const = default;
};

inline std::vector<TSentRequest> SentRequests(const std::vector<QByteArray>& frames) {
  std::vector<TSentRequest> out;
  for (const QByteArray& f : frames)
    out.push_back(
        {static_cast<std::uint8_t>(f[7]), FakeController::Word(f, 8), FakeController::Word(f, 10)});
  return out;
}

// Only the single-register writes (function 6).
inline std::vector<TSentRequest> SentWrites(const std::vector<QByteArray>& frames) {
  std::vector<TSentRequest> out;
  for (const TSentRequest& r : SentRequests(frames))
    if (r.function == 6) out.push_back(r);
  return out;
}
