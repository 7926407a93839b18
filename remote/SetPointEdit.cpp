#include "SetPointEdit.h"

#include <algorithm>

#include "NimbarRTU.h"

namespace {

int SetPointRegister(TSetPoint which) {
  return which == SET_POINT_TEMP ? SaunaMap::REG_SET_TEMP : SaunaMap::REG_SET_WORK_TIME;
}

}  // namespace

TSetPointEdit::TSetPointEdit(TNimbarPort& port, QObject* parent) : QObject(parent), FPort(port) {}

void TSetPointEdit::Begin(TSetPoint which) {
  FEdit = which;
  FCmdDone = false;
  SetReady(false);
  FPort.Sauna->WriteTableREG(SaunaMap::REG_EDIT_VALUE, 0);
  const int command = which == SET_POINT_TEMP ? SaunaMap::CMD_EDIT_TEMP : SaunaMap::CMD_EDIT_TIME;
  FCmdSlot = FPort.Sockets->AddWriteRW(FPort.SlaveAddr(), SaunaMap::REG_COMMAND, command);
  FPort.Sockets->SetOnSocketEnd(FCmdSlot, [this](int n) { CommandDone(n); });
}

TEditBlock TSetPointEdit::Block() const {
  const TSaunaKR& sauna = *FPort.Sauna;
  return {sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE), sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN),
          sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX), sauna.ReadTableREG(SaunaMap::REG_EDIT_STEP)};
}

bool TSetPointEdit::Step(TSetPoint which, int direction) {
  if (!ReadyFor(which)) return false;
  const TEditBlock b = Block();
  TSaunaKR& sauna = *FPort.Sauna;
  if (direction > 0 && b.Value < b.Max)
    sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::min(b.Value + b.Step, b.Max));
  if (direction < 0 && b.Value > b.Min)
    sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::max(b.Value - b.Step, b.Min));
  return true;
}

bool TSetPointEdit::SetValue(TSetPoint which, int value) {
  if (!ReadyFor(which)) return false;
  const TEditBlock b = Block();
  FPort.Sauna->WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::max(std::min(value, b.Max), b.Min));
  return true;
}

bool TSetPointEdit::Store(TSetPoint which) {
  if (!ReadyFor(which)) return false;
  const TEditBlock b = Block();
  if (b.Value < b.Min || b.Value > b.Max) return false;
  TNimbarSockets& sockets = *FPort.Sockets;
  sockets.AddWriteRW(FPort.SlaveAddr(), SaunaMap::REG_EDIT_VALUE, b.Value);
  sockets.AddWriteRW(FPort.SlaveAddr(), SaunaMap::REG_COMMAND,
                     which == SET_POINT_TEMP ? SaunaMap::CMD_STORE_TEMP : SaunaMap::CMD_STORE_TIME);
  return true;
}

// Which editor the read refreshes is decided now, by the editor the user has open, not by the
// command that was sent.
void TSetPointEdit::CommandDone(int SocketNum) {
  TNimbarSockets& sockets = *FPort.Sockets;
  const int slot = sockets.AddReadRWBlock(FPort.SlaveAddr(), SaunaMap::EDIT_BLOCK_START,
                                          SaunaMap::EDIT_BLOCK_COUNT, SOCKET_MODE_SINGLE);
  if (SocketNum != 0 && SocketNum == FCmdSlot) {
    FCmdSlot = 0;
    FCmdDone = true;
  }
  const TSetPoint viewed = FViewed;
  if (viewed != SET_POINT_NONE) {
    sockets.SetOnSocketEnd(slot, [this, viewed](int n) {
      BlockReadDone(n, viewed);
      emit blockRead(viewed);
    });
  }
}

// Until the controller has loaded the current set point into REG 102 the read runs once more,
// but only while the user stays in that editor: a read that never matches would otherwise run
// for good and overwrite a later edit of the other set point. A read completed after the
// current edit's command was answered holds that edit's block.
void TSetPointEdit::BlockReadDone(int SocketNum, TSetPoint which) {
  if (SocketNum == 0) return;
  const TSaunaKR& sauna = *FPort.Sauna;
  if (sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE) != sauna.ReadTableREG(SetPointRegister(which)) &&
      FViewed == which)
    FPort.Sockets->RepeatActiveSocket();
  if (FCmdDone && FEdit == which && !FReady) SetReady(true);
}

void TSetPointEdit::SetReady(bool ready) {
  FReady = ready;
  emit readyChanged();
}
