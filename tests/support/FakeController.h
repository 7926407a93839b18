// A controller for the tests of the port and the window and for the fuzz targets: answers
// Modbus TCP requests from its registers and coils.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

struct FakeController {
  std::array<std::uint16_t, 120> regs{};
  std::array<bool, 256> coils{};
  int writes = 0;
  // Device commands written to register 2 toggle their coil, and the heating type's command
  // steps register 46 through its four values.
  bool switchesDevices = false;

  // Heater, light 1 and 2, aroma and ventilation by their command codes; 11 the heating type.
  void SwitchDevice(int command) {
    const struct {
      int command, coil;
    } devices[] = {{110, 41}, {111, 42}, {112, 43}, {115, 46}, {116, 47}};
    for (const auto& d : devices)
      if (d.command == command) coils[d.coil] = !coils[d.coil];
    if (command == 11) regs[46] = static_cast<std::uint16_t>((regs[46] + 1) % 4);
  }

  static int Word(const QByteArray& b, int i) {
    return static_cast<std::uint8_t>(b[i]) * 256 + static_cast<std::uint8_t>(b[i + 1]);
  }
  static void PutWord(QByteArray& b, int v) {
    b.append(static_cast<char>((v >> 8) & 0xFF));
    b.append(static_cast<char>(v & 0xFF));
  }

  // A well-formed answer to a 12-byte request.
  QByteArray Answer(const QByteArray& request) {
    const int function = static_cast<std::uint8_t>(request[7]);
    const int start = Word(request, 8);
    const int countOrValue = Word(request, 10);
    QByteArray pdu;
    pdu.append(static_cast<char>(function));
    if (function == 3) {
      pdu.append(static_cast<char>(2 * countOrValue));
      for (int i = 0; i < countOrValue; ++i)
        PutWord(pdu, regs[start + i]);
    } else if (function == 1) {
      const int bytes = (countOrValue + 7) / 8;
      pdu.append(static_cast<char>(bytes));
      for (int b = 0; b < bytes; ++b) {
        int v = 0;
        for (int bit = 0; bit < 8 && 8 * b + bit < countOrValue; ++bit) {
          if (coils[start + 8 * b + bit]) v |= 1 << bit;
        }
        pdu.append(static_cast<char>(v));
      }
    } else {
      regs[start] = static_cast<std::uint16_t>(countOrValue);
      ++writes;
      if (switchesDevices && start == 2) SwitchDevice(countOrValue);
      pdu = request.mid(7, 5);
    }
    QByteArray reply = request.left(4);
    PutWord(reply, pdu.size() + 1);
    reply.append(request[6]);
    return reply + pdu;
  }
};
