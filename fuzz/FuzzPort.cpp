// The whole port on the fake TCP client: the standing polls and one-shot requests, with the
// fuzzer choosing what arrives, in which pieces, and when ticks, time-outs, closes by the peer
// and stops come.
//
// Input: a stream of operations, each one byte, some followed by their arguments:
//   0 tick; 1 n bytes: a piece of n % 32 fuzzed bytes arrives; 2: the right answer to the last
//   request arrives; 3 pos val: that answer with byte pos % 32 set to val; 4: the read times
//   out; 5: the peer closes; 6: polling is switched off (a stop request) or on; 7 k a b: a
//   one-shot request, k % 3 choosing a write of b to register 2, a read of b registers from a or
//   a read of b coils from a (a and b four bytes each, any 32-bit value).
#include <memory>

#include "FakeController.h"
#include "FuzzInput.h"
#include "LinkFakes.h"
#include "ModbusTcpPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  FakeController controller;
  auto c = std::make_unique<FakeTcpClient>();
  auto t = std::make_unique<FakeTimer>();
  FakeTcpClient* client = c.get();
  FakeTimer* timer = t.get();
  TModbusTcpPort port(std::move(c), std::move(t));
  port.SetHost(QStringLiteral("127.0.0.1"));
  port.SetTcpPort(1502);
  client->connected = true;
  client->holdReads = true;
  TRequestSlots& slotTable = port.Slots();
  slotTable.AddReadRegisters(1, 1, 15, SLOT_MODE_MULTI);
  slotTable.AddReadRegisters(1, 40, 26, SLOT_MODE_MULTI);
  slotTable.AddReadRegisters(1, 118, 2, SLOT_MODE_MULTI);
  slotTable.AddReadRegisters(1, 100, 2, SLOT_MODE_MULTI);
  slotTable.AddReadCoils(1, 0, 128, SLOT_MODE_MULTI);
  port.SetPolling(true);

  const auto answer = [&] {
    return client->written.empty() ? QByteArray() : controller.Answer(client->written.back());
  };
  const auto deliver = [&](const QByteArray& bytes) {
    if (client->heldRead && !bytes.isEmpty()) client->Deliver(bytes);
  };

  for (int steps = 0; !in.AtEnd() && steps < 2000; ++steps) {
    switch (in.Byte() % 8) {
      case 0:
        timer->Tick();
        break;
      case 1:
        deliver(in.Bytes(static_cast<std::size_t>(in.Byte() % 32)));
        break;
      case 2:
        deliver(answer());
        break;
      case 3: {
        QByteArray bytes = answer();
        const int pos = in.Byte() % 32;
        const int val = in.Byte();
        if (pos < bytes.size()) bytes[pos] = static_cast<char>(val);
        deliver(bytes);
        break;
      }
      case 4:
        if (client->heldRead) client->TimeOut();
        break;
      case 5:
        if (client->heldRead) client->PeerClose();
        break;
      case 6:
        if (port.Polling()) {
          port.RequestStop();
        } else {
          port.SetPolling(true);
        }
        break;
      case 7: {
        const int kind = in.Byte() % 3;
        const int first = static_cast<int>(static_cast<std::uint32_t>(in.Word()) << 16 |
                                           static_cast<std::uint32_t>(in.Word()));
        const int countOrValue = static_cast<int>(static_cast<std::uint32_t>(in.Word()) << 16 |
                                                  static_cast<std::uint32_t>(in.Word()));
        if (kind == 0) slotTable.AddWriteRegister(1, 2, countOrValue & 0xFFFF);
        if (kind == 1) slotTable.AddReadRegisters(1, first, countOrValue, SLOT_MODE_SINGLE);
        if (kind == 2) slotTable.AddReadCoils(1, first, countOrValue, SLOT_MODE_SINGLE);
        break;
      }
    }
    if (client->deferred) client->RunDeferred();
    FUZZ_CHECK(port.ExpectedReplySize() <= TModbusTcpPort::BUFFER_SIZE);
    FUZZ_CHECK(slotTable.Count() <= TRequestSlots::SLOT_COUNT);
  }
  return 0;
}
