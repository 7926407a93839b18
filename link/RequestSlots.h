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

enum TSlotMode : std::uint8_t {
  SLOT_MODE_NONE = 0,    // the slot is free
  SLOT_MODE_SINGLE = 1,  // run once, then free the slot
  SLOT_MODE_REPEAT = 2,  // asked during completion to run once more
  SLOT_MODE_MULTI = 3,   // standing request: runs in every turn, never freed
};

enum TSlotStatus : std::uint8_t {
  SLOT_STATUS_STOP = 0,      // free
  SLOT_STATUS_WAIT = 1,      // waiting for its turn
  SLOT_STATUS_RUN = 2,       // its request has been started
  SLOT_STATUS_COMPLETE = 3,  // the port has done the read step
  SLOT_STATUS_END = 4,       // its reply was accepted and stored
  SLOT_STATUS_ERROR = 5,     // its request failed
};

// Completion event of a slot; receives the slot number.
using TEventOnSlotEnd = std::function<void(int SlotNum)>;

// Request kinds of a slot.
inline constexpr int SLOT_FUNC_READ_COILS = 1;
inline constexpr int SLOT_FUNC_READ_REGISTERS = 4;  // sent as Read Holding Registers (3)
inline constexpr int SLOT_FUNC_WRITE_REGISTER = 6;

struct TRequestSlot {
  TSlotMode Mode = SLOT_MODE_NONE;
  TSlotStatus Status = SLOT_STATUS_STOP;
  int SlaveAddr = 0;
  int FunctionCode = 0;
  int RegNum = 0;
  int RegCount = 0;
  int RegValue = 0;
  std::array<int, 32> RegTable{};
  TEventOnSlotEnd OnSlotEnd;
  // Set when the request is stored: every request stored gets a new one, so a slot number
  // reused by a later request is told apart from the earlier one. 0 for a free slot.
  std::uint64_t Ticket = 0;
  // The one-shot request's place in the queue: its ticket, or a later number once a repeat has
  // re-armed it. The one-shot turns serve the lowest first. 0 for a free slot.
  std::uint64_t Queued = 0;
};

// Slots are numbered 1..30; 0 means "no slot". Every operation ignores a slot number outside
// 1..30 (setters do nothing, getters return 0).
class TRequestSlots {
 public:
  static constexpr int SLOT_COUNT = 30;
  static constexpr int REG_TABLE_SIZE = 32;

  TRequestSlots() = default;
  virtual ~TRequestSlots() = default;
  TRequestSlots(const TRequestSlots&) = delete;
  TRequestSlots& operator=(const TRequestSlots&) = delete;

  int Count() const { return FCount; }
  int ActiveSlot() const { return FActiveSlot; }

  // Stores the request in the lowest free slot; returns its number, or 0 when the table is full.
  int Add(const TRequestSlot& Request);
  void Clear(int SNum);

  // The port's side of the table. GetNext chooses the next request to serve (see the order of
  // service above); ActiveSlot() is 0 when nothing waits.
  void GetNext();
  void CloseActiveSlot();
  void CompleteActiveSlot();
  // A new turn: the next scan starts at slot 1.
  void StartNewTurn() {
    FActiveSlot = 0;
    FScan = 0;
  }
  // The port serves no slot for now (the link is down); the scan goes on from where it was.
  void LeaveActiveSlot() { FActiveSlot = 0; }

  // For completion handlers: run the completing slot once more.
  void RepeatActiveSlot();

  int AddReadCoils(int SAddr, int RStart, int RCount, TSlotMode SMode);
  int AddReadRegister(int SAddr, int RNum, TSlotMode SMode);
  int AddReadRegisters(int SAddr, int RStart, int RCount, TSlotMode SMode);
  int AddWriteRegister(int SAddr, int RNum, int RVal);

  TSlotMode GetMode(int Num) const;
  void SetMode(int Num, TSlotMode Val);
  TSlotStatus GetStatus(int Num) const;
  void SetStatus(int Num, TSlotStatus Val);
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
  void SetOnSlotEnd(int Num, TEventOnSlotEnd OnEvent);
  // The request's ticket (see TRequestSlot::Ticket); 0 for a free slot or a number outside 1..30.
  std::uint64_t GetTicket(int Num) const;

 private:
  static bool ValidSlot(int Num) { return Num >= 1 && Num <= SLOT_COUNT; }
  TRequestSlot* Slot(int Num) { return ValidSlot(Num) ? &FSlots[Num - 1] : nullptr; }
  const TRequestSlot* Slot(int Num) const { return ValidSlot(Num) ? &FSlots[Num - 1] : nullptr; }
  int FreeSlot() const;
  int FirstQueuedOneShot() const;
  int AddRequest(TSlotMode Mode, int SAddr, int FunctionCode, int RegNum, int RegCount,
                 int RegValue);

  std::array<TRequestSlot, SLOT_COUNT> FSlots{};  // slot n at index n - 1
  int FCount = 0;
  int FActiveSlot = 0;
  int FScan = 0;  // where the cyclic scan stands: the slot whose turn came last
  std::uint64_t FLastTicket = 0;
};
