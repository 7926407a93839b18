#include "SetPointEdit.h"

#include <algorithm>

#include "ModbusTcpPort.h"

namespace {

int SetPointRegister(TSetPoint which) {
  return which == SET_POINT_TEMP ? SaunaMap::REG_SET_TEMP : SaunaMap::REG_SET_WORK_TIME;
}

}  // namespace

TSetPointEdit::TSetPointEdit(TModbusTcpPort& port, QObject* parent)
    : QObject(parent), FPort(port) {}

void TSetPointEdit::Begin(TSetPoint which) {
  DropPending();
  FEdit = which;
  FRepeats = 0;
  FRetries = 0;
  FPort.Image().WriteTableREG(SaunaMap::REG_EDIT_VALUE, 0);
  if (!FLive) {
    SetPhase(EDIT_OFFLINE);
    return;
  }
  const int command = which == SET_POINT_TEMP ? SaunaMap::CMD_EDIT_TEMP : SaunaMap::CMD_EDIT_TIME;
  Track(FPort.Slots().AddWriteRegister(FPort.SlaveAddr(), SaunaMap::REG_COMMAND, command));
  if (FSlot == 0) {
    SetPhase(EDIT_NO_ANSWER);
    return;
  }
  FPort.Slots().SetOnSlotEnd(FSlot, [this](int n) { CommandDone(n); });
  SetPhase(EDIT_LOADING);
}

// Readings that are not live end any exchange of the edit; live again, the editor the user has
// open loads anew (its own load command is the one command that follows a reconnect).
void TSetPointEdit::SetLive(bool live) {
  if (live == FLive) return;
  FLive = live;
  if (live && FViewed != SET_POINT_NONE) {
    Begin(FViewed);
  } else if (!live && (FPhase == EDIT_LOADING || FPhase == EDIT_READING)) {
    DropPending();
    SetPhase(EDIT_OFFLINE);
  } else {
    emit readyChanged();
  }
}

TEditBlock TSetPointEdit::Block() const {
  const TRegisterImage& sauna = FPort.Image();
  return {sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE), sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN),
          sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX), sauna.ReadTableREG(SaunaMap::REG_EDIT_STEP)};
}

// No controller has a set point of 0 (their lowest are far above it): 0 is the image before the
// first poll.
std::optional<int> TSetPointEdit::KnownSetPoint(TSetPoint which) const {
  if (which == SET_POINT_NONE) return std::nullopt;
  const int value = FPort.Image().ReadTableREG(SetPointRegister(which));
  if (value == 0) return std::nullopt;
  return value;
}

bool TSetPointEdit::Step(TSetPoint which, int direction) {
  if (!ReadyFor(which)) return false;
  const TEditBlock b = Block();
  TRegisterImage& sauna = FPort.Image();
  if (direction > 0 && b.Value < b.Max)
    sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::min(b.Value + b.Step, b.Max));
  if (direction < 0 && b.Value > b.Min)
    sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::max(b.Value - b.Step, b.Min));
  return true;
}

bool TSetPointEdit::SetValue(TSetPoint which, int value) {
  if (!ReadyFor(which)) return false;
  const TEditBlock b = Block();
  FPort.Image().WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::max(std::min(value, b.Max), b.Min));
  return true;
}

// The value and its store command go as a pair or not at all.
bool TSetPointEdit::Store(TSetPoint which) {
  if (!ReadyFor(which)) return false;
  const TEditBlock b = Block();
  if (b.Value < b.Min || b.Value > b.Max) return false;
  TRequestSlots& slotTable = FPort.Slots();
  if (TRequestSlots::SLOT_COUNT - slotTable.Count() < 2) return false;
  slotTable.AddWriteRegister(FPort.SlaveAddr(), SaunaMap::REG_EDIT_VALUE, b.Value);
  slotTable.AddWriteRegister(
      FPort.SlaveAddr(), SaunaMap::REG_COMMAND,
      which == SET_POINT_TEMP ? SaunaMap::CMD_STORE_TEMP : SaunaMap::CMD_STORE_TIME);
  return true;
}

void TSetPointEdit::CommandDone(int SlotNum) {
  if (FPhase == EDIT_LOADING && Mine(SlotNum)) QueueRead();
}

// Until the controller has loaded the set point into REG 102 the read runs once more, at most
// MAX_REPEATS times, and only while the user stays in that editor: a repeated read would
// overwrite a step, so the edit is ready only once a read matches.
void TSetPointEdit::BlockReadDone(int SlotNum) {
  if (FPhase != EDIT_READING || !Mine(SlotNum)) return;
  const TSetPoint which = FEdit;
  if (FViewed != which) {
    Track(0);
    SetPhase(EDIT_IDLE);
    return;
  }
  if (Settled()) {
    Track(0);
    SetPhase(EDIT_READY);
  } else if (FRepeats < MAX_REPEATS) {
    ++FRepeats;
    FPort.Slots().RepeatActiveSlot();
  } else {
    Track(0);
    SetPhase(EDIT_UNSETTLED);
  }
  emit blockRead(which);
}

// A read is tried again; a command never is (it may have reached the controller).
void TSetPointEdit::RequestFailed(int SlotNum) {
  if (!Mine(SlotNum)) return;
  Track(0);
  if (FPhase != EDIT_READING) {
    SetPhase(EDIT_NO_ANSWER);
  } else if (FViewed != FEdit) {
    SetPhase(EDIT_IDLE);
  } else if (FRetries < MAX_READ_RETRIES) {
    ++FRetries;
    QueueRead();
  } else {
    SetPhase(EDIT_NO_ANSWER);
  }
}

// Its load command given up unsent: the block will not come, as when the command failed.
void TSetPointEdit::RequestDropped(int SlotNum) {
  const TRequestSlots& slotTable = FPort.Slots();
  if (SlotNum == 0 || SlotNum != FSlot || slotTable.GetTicket(SlotNum) != FTicket) return;
  Track(0);
  SetPhase(EDIT_NO_ANSWER);
}

// The edit's current request, in the completion or failure of its own slot: the slot number
// and the ticket of the request stored in it then, so a slot reused by another request is not
// taken for it.
bool TSetPointEdit::Mine(int SlotNum) const {
  const TRequestSlots& slotTable = FPort.Slots();
  return SlotNum != 0 && SlotNum == FSlot && slotTable.GetTicket(SlotNum) == FTicket &&
         slotTable.ActiveSlot() == SlotNum;
}

void TSetPointEdit::Track(int slot) {
  FSlot = slot;
  FTicket = FPort.Slots().GetTicket(slot);
}

// A request of the edit that has not gone out yet is taken back: a command is never kept for a
// later link, and a read is of no use to an edit given up.
void TSetPointEdit::DropPending() {
  TRequestSlots& slotTable = FPort.Slots();
  if (FSlot != 0 && slotTable.GetTicket(FSlot) == FTicket && slotTable.ActiveSlot() != FSlot &&
      slotTable.GetStatus(FSlot) == SLOT_STATUS_WAIT)
    slotTable.Clear(FSlot);
  Track(0);
}

void TSetPointEdit::QueueRead() {
  Track(FPort.Slots().AddReadRegisters(FPort.SlaveAddr(), SaunaMap::EDIT_BLOCK_START,
                                       SaunaMap::EDIT_BLOCK_COUNT, SLOT_MODE_SINGLE));
  if (FSlot == 0) {
    SetPhase(EDIT_NO_ANSWER);
    return;
  }
  FPort.Slots().SetOnSlotEnd(FSlot, [this](int n) { BlockReadDone(n); });
  SetPhase(EDIT_READING);
}

bool TSetPointEdit::Settled() const {
  const TRegisterImage& sauna = FPort.Image();
  return sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE) ==
         sauna.ReadTableREG(SetPointRegister(FEdit));
}

void TSetPointEdit::SetPhase(TEditPhase phase) {
  FPhase = phase;
  emit readyChanged();
}
