#include "SocketRTU.h"

#include <utility>

int TNimbarSockets::GetFreeSocket() const {
  for (int num = 1; num <= SLOT_COUNT; ++num) {
    if (Slot(num)->Mode == SOCKET_MODE_NONE) return num;
  }
  return 0;
}

int TNimbarSockets::Add(const TRTUSocket& RSocket) {
  const int num = GetFreeSocket();
  TRTUSocket* slot = Slot(num);
  if (!slot) return 0;
  // The slot keeps its own RegTable, and a free slot has no completion event.
  slot->Mode = RSocket.Mode;
  slot->Status = RSocket.Status;
  slot->SlaveAddr = RSocket.SlaveAddr;
  slot->FunctionCode = RSocket.FunctionCode;
  slot->RegNum = RSocket.RegNum;
  slot->RegCount = RSocket.RegCount;
  slot->RegValue = RSocket.RegValue;
  slot->Ticket = ++FLastTicket;
  slot->Queued = slot->Ticket;
  ++FCount;
  return num;
}

void TNimbarSockets::Clear(int SNum) {
  TRTUSocket* slot = Slot(SNum);
  if (!slot) return;
  // RegValue and RegTable are left as they were.
  slot->Mode = SOCKET_MODE_NONE;
  slot->Status = SOCKET_STATUS_STOP;
  slot->SlaveAddr = 0;
  slot->FunctionCode = 0;
  slot->RegNum = 0;
  slot->RegCount = 0;
  slot->OnSocketEnd = nullptr;
  slot->Ticket = 0;
  slot->Queued = 0;
  if (FCount > 0) --FCount;
}

void TNimbarSockets::GetNext() {
  FActiveSocket = 0;
  if (FCount == 0) {
    FScan = 0;
    return;
  }
  // Scan from the slot after the one whose turn came last, so slots take turns in cyclic order.
  for (int step = 0; step < SLOT_COUNT; ++step) {
    if (++FScan > SLOT_COUNT) FScan = 1;
    const TRTUSocket* slot = Slot(FScan);
    if (slot->Mode == SOCKET_MODE_NONE || slot->Status != SOCKET_STATUS_WAIT) continue;
    if (slot->Mode == SOCKET_MODE_MULTI) {
      FActiveSocket = FScan;
      return;
    }
    // A one-shot slot's turn serves the requests queued before its own first, each in a turn of
    // its own, then its own: the one-shot requests keep as many turns as they have slots.
    FActiveSocket = FirstQueuedOneShot();
    if (FActiveSocket != FScan) --FScan;
    return;
  }
}

// The waiting one-shot request queued first; there is one whenever a one-shot turn comes.
int TNimbarSockets::FirstQueuedOneShot() const {
  int first = 0;
  for (int num = 1; num <= SLOT_COUNT; ++num) {
    const TRTUSocket* slot = Slot(num);
    if (slot->Mode == SOCKET_MODE_NONE || slot->Mode == SOCKET_MODE_MULTI ||
        slot->Status != SOCKET_STATUS_WAIT)
      continue;
    if (first == 0 || slot->Queued < Slot(first)->Queued) first = num;
  }
  return first;
}

void TNimbarSockets::CloseActiveSocket() {
  TRTUSocket* slot = Slot(FActiveSocket);
  if (!slot) return;
  // Each test sees the mode the previous one left, so a repeat turned single is not freed here.
  if (slot->Mode == SOCKET_MODE_SINGLE) Clear(FActiveSocket);
  if (slot->Mode == SOCKET_MODE_REPEAT) {
    slot->Mode = SOCKET_MODE_SINGLE;
    slot->Status = SOCKET_STATUS_WAIT;
    slot->Queued = ++FLastTicket;  // behind the requests waiting now; its ticket stays
  }
  if (slot->Mode == SOCKET_MODE_MULTI) slot->Status = SOCKET_STATUS_WAIT;
}

void TNimbarSockets::CompleteActiveSocket() {
  TRTUSocket* slot = Slot(FActiveSocket);
  if (!slot) return;
  slot->Status = SOCKET_STATUS_END;
  if (slot->OnSocketEnd) {
    // A copy, so the handler may replace this slot's event without pulling the rug.
    const TEventOnSocketEnd handler = slot->OnSocketEnd;
    handler(FActiveSocket);
  }
}

void TNimbarSockets::RepeatActiveSocket() {
  if (TRTUSocket* slot = Slot(FActiveSocket)) slot->Mode = SOCKET_MODE_REPEAT;
}

int TNimbarSockets::AddRequest(TSocketMode Mode, int SAddr, int FunctionCode, int RegNum,
                               int RegCount, int RegValue) {
  TRTUSocket request;
  request.Mode = Mode;
  request.Status = SOCKET_STATUS_WAIT;
  request.SlaveAddr = SAddr;
  request.FunctionCode = FunctionCode;
  request.RegNum = RegNum;
  request.RegCount = RegCount;
  request.RegValue = RegValue;
  return Add(request);
}

int TNimbarSockets::AddReadRBBlock(int SAddr, int RStart, int RCount, TSocketMode SMode) {
  return AddRequest(SMode, SAddr, SOCKET_FUNC_READ_COILS, RStart, RCount, 0);
}

int TNimbarSockets::AddReadRW(int SAddr, int RNum, TSocketMode SMode) {
  return AddRequest(SMode, SAddr, SOCKET_FUNC_READ_REGISTERS, RNum, 1, 0);
}

int TNimbarSockets::AddReadRWBlock(int SAddr, int RStart, int RCount, TSocketMode SMode) {
  return AddRequest(SMode, SAddr, SOCKET_FUNC_READ_REGISTERS, RStart, RCount, 0);
}

int TNimbarSockets::AddWriteRW(int SAddr, int RNum, int RVal) {
  return AddRequest(SOCKET_MODE_SINGLE, SAddr, SOCKET_FUNC_WRITE_REGISTER, RNum, 1, RVal);
}

TSocketMode TNimbarSockets::GetMode(int Num) const {
  const TRTUSocket* slot = Slot(Num);
  return slot ? slot->Mode : SOCKET_MODE_NONE;
}

void TNimbarSockets::SetMode(int Num, TSocketMode Val) {
  if (TRTUSocket* slot = Slot(Num)) slot->Mode = Val;
}

TSocketStatus TNimbarSockets::GetStatus(int Num) const {
  const TRTUSocket* slot = Slot(Num);
  return slot ? slot->Status : SOCKET_STATUS_STOP;
}

void TNimbarSockets::SetStatus(int Num, TSocketStatus Val) {
  if (TRTUSocket* slot = Slot(Num)) slot->Status = Val;
}

#define TEPO_SLOT_INT_FIELD(Field)                       \
  int TNimbarSockets::Get##Field(int Num) const {        \
    const TRTUSocket* slot = Slot(Num);                  \
    return slot ? slot->Field : 0;                       \
  }                                                      \
  void TNimbarSockets::Set##Field(int Num, int Val) {    \
    if (TRTUSocket* slot = Slot(Num)) slot->Field = Val; \
  }

TEPO_SLOT_INT_FIELD(SlaveAddr)
TEPO_SLOT_INT_FIELD(FunctionCode)
TEPO_SLOT_INT_FIELD(RegNum)
TEPO_SLOT_INT_FIELD(RegCount)
TEPO_SLOT_INT_FIELD(RegValue)

#undef TEPO_SLOT_INT_FIELD

int TNimbarSockets::GetRegTable(int Num, int RNum) const {
  const TRTUSocket* slot = Slot(Num);
  if (!slot || RNum < 0 || RNum >= REG_TABLE_SIZE) return 0;
  return slot->RegTable[RNum];
}

void TNimbarSockets::SetRegTable(int Num, int RNum, int Val) {
  TRTUSocket* slot = Slot(Num);
  if (!slot || RNum < 0 || RNum >= REG_TABLE_SIZE) return;
  slot->RegTable[RNum] = Val;
}

void TNimbarSockets::SetOnSocketEnd(int Num, TEventOnSocketEnd OnEvent) {
  if (TRTUSocket* slot = Slot(Num)) slot->OnSocketEnd = std::move(OnEvent);
}

std::uint64_t TNimbarSockets::GetTicket(int Num) const {
  const TRTUSocket* slot = Slot(Num);
  return slot ? slot->Ticket : 0;
}
