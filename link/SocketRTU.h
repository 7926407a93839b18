// The request slot table: a fixed table of 30 Modbus requests that the port serves one at a
// time. Standing polls hold their slots for good; one-shot requests take the lowest free slot
// and give it back after one run.
//
// The order of service: a scan runs over the slots in cyclic order. A waiting standing poll is
// served when the scan reaches its slot. When it reaches a waiting one-shot slot, the one-shot
// requests queued before that slot's own are served first, one per turn, and then its own. So
// the standing polls keep their share of the cycle, and one-shot requests leave first in, first
// out, whichever slots they took: a request queued later never overtakes an earlier one (a
// set-point value and its store command stay in order), across stops and restarts too. A read
// repeated by its completion handler queues anew behind the requests waiting then, so it cannot
// hold back the others.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

enum TSocketMode : std::uint8_t {
  SOCKET_MODE_NONE = 0,    // the slot is free
  SOCKET_MODE_SINGLE = 1,  // run once, then free the slot
  SOCKET_MODE_REPEAT = 2,  // asked during completion to run once more
  SOCKET_MODE_MULTI = 3,   // standing request: runs in every turn, never freed
};

enum TSocketStatus : std::uint8_t {
  SOCKET_STATUS_STOP = 0,      // free
  SOCKET_STATUS_WAIT = 1,      // waiting for its turn
  SOCKET_STATUS_RUN = 2,       // its request has been started
  SOCKET_STATUS_COMPLETE = 3,  // the port has done the read step
  SOCKET_STATUS_END = 4,       // its reply was accepted and stored
  SOCKET_STATUS_ERROR = 5,     // its request failed
};

// Completion event of a slot; receives the slot number.
using TEventOnSocketEnd = std::function<void(int SocketNum)>;

// Request kinds of a slot.
inline constexpr int SOCKET_FUNC_READ_COILS = 1;
inline constexpr int SOCKET_FUNC_READ_REGISTERS = 4;  // sent as Read Holding Registers (3)
inline constexpr int SOCKET_FUNC_WRITE_REGISTER = 6;

struct TRTUSocket {
  TSocketMode Mode = SOCKET_MODE_NONE;
  TSocketStatus Status = SOCKET_STATUS_STOP;
  int SlaveAddr = 0;
  int FunctionCode = 0;
  int RegNum = 0;
  int RegCount = 0;
  int RegValue = 0;
  std::array<int, 32> RegTable{};
  TEventOnSocketEnd OnSocketEnd;
  // Set when the request is stored: every request stored gets a new one, so a slot number
  // reused by a later request is told apart from the earlier one. 0 for a free slot.
  std::uint64_t Ticket = 0;
  // The one-shot request's place in the queue: its ticket, or a later number once a repeat has
  // re-armed it. The one-shot turns serve the lowest first. 0 for a free slot.
  std::uint64_t Queued = 0;
};

// Slots are numbered 1..30; 0 means "no slot". Every operation ignores a slot number outside
// 1..30 (setters do nothing, getters return 0).
class TNimbarSockets {
 public:
  static constexpr int SLOT_COUNT = 30;
  static constexpr int REG_TABLE_SIZE = 32;

  TNimbarSockets() = default;
  virtual ~TNimbarSockets() = default;
  TNimbarSockets(const TNimbarSockets&) = delete;
  TNimbarSockets& operator=(const TNimbarSockets&) = delete;

  int Count() const { return FCount; }
  int ActiveSocket() const { return FActiveSocket; }

  // Stores the request in the lowest free slot; returns its number, or 0 when the table is full.
  int Add(const TRTUSocket& RSocket);
  void Clear(int SNum);

  // The port's side of the table. GetNext chooses the next request to serve (see the order of
  // service above); ActiveSocket() is 0 when nothing waits.
  void GetNext();
  void CloseActiveSocket();
  void CompleteActiveSocket();
  // A new turn: the next scan starts at slot 1.
  void ResetSockets() {
    FActiveSocket = 0;
    FScan = 0;
  }
  // The port serves no slot for now (the link is down); the scan goes on from where it was.
  void LeaveActiveSocket() { FActiveSocket = 0; }

  // For completion handlers: run the completing slot once more.
  void RepeatActiveSocket();

  int AddReadRBBlock(int SAddr, int RStart, int RCount, TSocketMode SMode);
  int AddReadRW(int SAddr, int RNum, TSocketMode SMode);
  int AddReadRWBlock(int SAddr, int RStart, int RCount, TSocketMode SMode);
  int AddWriteRW(int SAddr, int RNum, int RVal);

  TSocketMode GetMode(int Num) const;
  void SetMode(int Num, TSocketMode Val);
  TSocketStatus GetStatus(int Num) const;
  void SetStatus(int Num, TSocketStatus Val);
  int GetSlaveAddr(int Num) const;
  void SetSlaveAddr(int Num, int Val);
  int GetFunctionCode(int Num) const;
  void SetFunctionCode(int Num, int Val);
  int GetRegNum(int Num) const;
  void SetRegNum(int Num, int Val);
  int GetRegCount(int Num) const;
  void SetRegCount(int Num, int Val);
  int GetRegValue(int Num) const;
  void SetRegValue(int Num, int Val);
  int GetRegTable(int Num, int RNum) const;
  void SetRegTable(int Num, int RNum, int Val);
  void SetOnSocketEnd(int Num, TEventOnSocketEnd OnEvent);
  // The request's ticket (see TRTUSocket::Ticket); 0 for a free slot or a number outside 1..30.
  std::uint64_t GetTicket(int Num) const;

 private:
  static bool ValidSlot(int Num) { return Num >= 1 && Num <= SLOT_COUNT; }
  TRTUSocket* Slot(int Num) { return ValidSlot(Num) ? &FSockets[Num - 1] : nullptr; }
  const TRTUSocket* Slot(int Num) const { return ValidSlot(Num) ? &FSockets[Num - 1] : nullptr; }
  int GetFreeSocket() const;
  int FirstQueuedOneShot() const;
  int AddRequest(TSocketMode Mode, int SAddr, int FunctionCode, int RegNum, int RegCount,
                 int RegValue);

  std::array<TRTUSocket, SLOT_COUNT> FSockets{};  // slot n at index n - 1
  int FCount = 0;
  int FActiveSocket = 0;
  int FScan = 0;  // where the cyclic scan stands: the slot whose turn came last
  std::uint64_t FLastTicket = 0;
};
