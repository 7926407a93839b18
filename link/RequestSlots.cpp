#include "RequestSlots.h"

#include <utility>

int TRequestSlots::FreeSlot() const {
  for (int num = 1; num <= SLOT_COUNT; ++num) {
    if (Slot(num)->Mode == SLOT_MODE_NONE) return num;
  }
  return 0;
}

int TRequestSlots::Add(const TRequestSlot& Request) {
  const int num = FreeSlot();
  TRequestSlot* slot = Slot(num);
  if (!slot) return 0;
  // The slot keeps its own RegTable, and a free slot has no completion event.
  slot->Mode = Request.Mode;
  slot->Status = Request.Status;
  slot->SlaveAddr = Request.SlaveAddr;
  slot->FunctionCode = Request.FunctionCode;
  slot->RegNum = Request.RegNum;
  slot->RegCount = Request.RegCount;
  slot->RegValue = Request.RegValue;
  slot->Ticket = ++FLastTicket;
  slot->Queued = slot->Ticket;
  ++FCount;
  return num;
}

void TRequestSlots::Clear(int SNum) {
  TRequestSlot* slot = Slot(SNum);
  if (!slot) return;
  // RegValue and RegTable are left as they were.
  slot->Mode = SLOT_MODE_NONE;
  slot->Status = SLOT_STATUS_STOP;
  slot->SlaveAddr = 0;
  slot->FunctionCode = 0;
  slot->RegNum = 0;
  slot->RegCount = 0;
  slot->OnSlotEnd = nullptr;
  slot->Ticket = 0;
  slot->Queued = 0;
  if (FCount > 0) --FCount;
}

void TRequestSlots::GetNext() {
  FActiveSlot = 0;
  if (FCount == 0) {
    FScan = 0;
    return;
  }
  // Scan from the slot after the one whose turn came last, so slots take turns in cyclic order.
  for (int step = 0; step < SLOT_COUNT; ++step) {
    if (++FScan > SLOT_COUNT) FScan = 1;
    const TRequestSlot* slot = Slot(FScan);
    if (slot->Mode == SLOT_MODE_NONE || slot->Status != SLOT_STATUS_WAIT) continue;
    if (slot->Mode == SLOT_MODE_MULTI) {
      FActiveSlot = FScan;
      return;
    }
    // A one-shot slot's turn serves the requests queued before its own first, each in a turn of
    // its own, then its own: the one-shot requests keep as many turns as they have slots.
    FActiveSlot = FirstQueuedOneShot();
    if (FActiveSlot != FScan) --FScan;
    return;
  }
}

// The waiting one-shot request queued first; there is one whenever a one-shot turn comes.
int TRequestSlots::FirstQueuedOneShot() const {
  int first = 0;
  for (int num = 1; num <= SLOT_COUNT; ++num) {
    const TRequestSlot* slot = Slot(num);
    if (slot->Mode == SLOT_MODE_NONE || slot->Mode == SLOT_MODE_MULTI ||
        slot->Status != SLOT_STATUS_WAIT)
      continue;
    if (first == 0 || slot->Queued < Slot(first)->Queued) first = num;
  }
  return first;
}

void TRequestSlots::CloseActiveSlot() {
  TRequestSlot* slot = Slot(FActiveSlot);
  if (!slot) return;
  // Each test sees the mode the previous one left, so a repeat turned single is not freed here.
  if (slot->Mode == SLOT_MODE_SINGLE) Clear(FActiveSlot);
  if (slot->Mode == SLOT_MODE_REPEAT) {
    slot->Mode = SLOT_MODE_SINGLE;
    slot->Status = SLOT_STATUS_WAIT;
    slot->Queued = ++FLastTicket;  // behind the requests waiting now; its ticket stays
  }
  if (slot->Mode == SLOT_MODE_MULTI) slot->Status = SLOT_STATUS_WAIT;
}

void TRequestSlots::CompleteActiveSlot() {
  TRequestSlot* slot = Slot(FActiveSlot);
  if (!slot) return;
  slot->Status = SLOT_STATUS_END;
  if (slot->OnSlotEnd) {
    // A copy, so the handler may replace this slot's event without pulling the rug.
    const TEventOnSlotEnd handler = slot->OnSlotEnd;
    handler(FActiveSlot);
  }
}

void TRequestSlots::RepeatActiveSlot() {
  if (TRequestSlot* slot = Slot(FActiveSlot)) slot->Mode = SLOT_MODE_REPEAT;
}

int TRequestSlots::AddRequest(TSlotMode Mode, int SAddr, int FunctionCode, int RegNum, int RegCount,
                              int RegValue) {
  TRequestSlot request;
  request.Mode = Mode;
  request.Status = SLOT_STATUS_WAIT;
  request.SlaveAddr = SAddr;
  request.FunctionCode = FunctionCode;
  request.RegNum = RegNum;
  request.RegCount = RegCount;
  request.RegValue = RegValue;
  return Add(request);
}

int TRequestSlots::AddReadCoils(int SAddr, int RStart, int RCount, TSlotMode SMode) {
  return AddRequest(SMode, SAddr, SLOT_FUNC_READ_COILS, RStart, RCount, 0);
}

int TRequestSlots::AddReadRegister(int SAddr, int RNum, TSlotMode SMode) {
  return AddRequest(SMode, SAddr, SLOT_FUNC_READ_REGISTERS, RNum, 1, 0);
}

int TRequestSlots::AddReadRegisters(int SAddr, int RStart, int RCount, TSlotMode SMode) {
  return AddRequest(SMode, SAddr, SLOT_FUNC_READ_REGISTERS, RStart, RCount, 0);
}

int TRequestSlots::AddWriteRegister(int SAddr, int RNum, int RVal) {
  return AddRequest(SLOT_MODE_SINGLE, SAddr, SLOT_FUNC_WRITE_REGISTER, RNum, 1, RVal);
}

TSlotMode TRequestSlots::GetMode(int Num) const {
  const TRequestSlot* slot = Slot(Num);
  return slot ? slot->Mode : SLOT_MODE_NONE;
}

void TRequestSlots::SetMode(int Num, TSlotMode Val) {
  if (TRequestSlot* slot = Slot(Num)) slot->Mode = Val;
}

TSlotStatus TRequestSlots::GetStatus(int Num) const {
  const TRequestSlot* slot = Slot(Num);
  return slot ? slot->Status : SLOT_STATUS_STOP;
}

void TRequestSlots::SetStatus(int Num, TSlotStatus Val) {
  if (TRequestSlot* slot = Slot(Num)) slot->Status = Val;
}

#define TEPO_SLOT_INT_FIELD(Field)                         \
  int TRequestSlots::Get##Field(int Num) const {           \
    const TRequestSlot* slot = Slot(Num);                  \
    return slot ? slot->Field : 0;                         \
  }                                                        \
  void TRequestSlots::Set##Field(int Num, int Val) {       \
    if (TRequestSlot* slot = Slot(Num)) slot->Field = Val; \
  }

TEPO_SLOT_INT_FIELD(SlaveAddr)
TEPO_SLOT_INT_FIELD(FunctionCode)
TEPO_SLOT_INT_FIELD(RegNum)
TEPO_SLOT_INT_FIELD(RegCount)
TEPO_SLOT_INT_FIELD(RegValue)

#undef TEPO_SLOT_INT_FIELD

int TRequestSlots::GetRegTable(int Num, int RNum) const {
  const TRequestSlot* slot = Slot(Num);
  if (!slot || RNum < 0 || RNum >= REG_TABLE_SIZE) return 0;
  return slot->RegTable[RNum];
}

void TRequestSlots::SetRegTable(int Num, int RNum, int Val) {
  TRequestSlot* slot = Slot(Num);
  if (!slot || RNum < 0 || RNum >= REG_TABLE_SIZE) return;
  slot->RegTable[RNum] = Val;
}

void TRequestSlots::SetOnSlotEnd(int Num, TEventOnSlotEnd OnEvent) {
  if (TRequestSlot* slot = Slot(Num)) slot->OnSlotEnd = std::move(OnEvent);
}

std::uint64_t TRequestSlots::GetTicket(int Num) const {
  const TRequestSlot* slot = Slot(Num);
  return slot ? slot->Ticket : 0;
}
