#include "SaunaRemote.h"

TSaunaRemote::TSaunaRemote(std::unique_ptr<TModbusTcpPort> port, const QString& historyFile,
                           std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent),
      FPort(port ? std::move(port) : std::make_unique<TModbusTcpPort>()),
      FEdit(*FPort),
      FHeatUp(FPort->Image(), historyFile, clock),
      FSaunaClock(std::move(clock)),
      FCommands(*FPort, [this] { return LinkNow(); }) {
  FSteady.start();
  FPort->SetOnReport([this](TPortStatus State) { OnReport(State); });
  FPort->SetOnError([this](TPortStatus State, TPortError ECode) { OnError(State, ECode); });
  connect(&FHeatUp, &THeatUpFeed::changed, this, &TSaunaRemote::heatUpChanged);
  connect(&FHeatUp, &THeatUpFeed::ready, this, &TSaunaRemote::ready);
  // The edit follows the readings' liveness, and hears which request failed: the port's active
  // slot when it reports the failure, before the slot is freed.
  connect(this, &TSaunaRemote::liveChanged, &FEdit, &TSetPointEdit::SetLive);
  connect(this, &TSaunaRemote::portError, &FEdit,
          [this] { FEdit.RequestFailed(FPort->Slots().ActiveSlot()); });
  connect(&FCommands, &TCommandWatch::dropping, &FEdit, &TSetPointEdit::RequestDropped);
  AddStandingPolls();
}

// The port goes first, so no report reaches what is already gone.
TSaunaRemote::~TSaunaRemote() {
  FPort->SetOnReport(nullptr);
  FPort->SetOnError(nullptr);
}

// The standing polls take slots 1 to 5. The heat-up follows the polls that hold the
// temperatures and the heater's coil; the command watch follows them all.
void TSaunaRemote::AddStandingPolls() {
  TRequestSlots& slotTable = FPort->Slots();
  int index = 0;
  for (const SaunaMap::TPollBlock& poll : SaunaMap::STANDING_POLLS) {
    const int slot = poll.coils ? slotTable.AddReadCoils(FPort->SlaveAddr(), poll.start, poll.count,
                                                         SLOT_MODE_MULTI)
                                : slotTable.AddReadRegisters(FPort->SlaveAddr(), poll.start,
                                                             poll.count, SLOT_MODE_MULTI);
    slotTable.SetOnSlotEnd(slot, [this, poll, index](int n) { PollEnd(poll, index, n); });
    ++index;
  }
}

void TSaunaRemote::PollEnd(const SaunaMap::TPollBlock& poll, int index, int SlotNum) {
  if (FLive) FFreshPolls |= 1U << index;
  const auto holds = [&poll](int n) { return poll.start <= n && n < poll.start + poll.count; };
  if (poll.coils && holds(SaunaMap::COIL_HEATER)) FHeatUp.HeaterPollEnd(SlotNum);
  if (!poll.coils && holds(SaunaMap::REG_TEMP) && holds(SaunaMap::REG_SET_TEMP))
    FHeatUp.TempPollEnd(SlotNum);
  FCommands.PollEnd(poll.coils, poll.start, poll.count);
  if (poll.coils && holds(SaunaMap::COIL_HEATER))
    emit heaterRead(FPort->Image().ReadTableBIT(SaunaMap::COIL_HEATER));
}

void TSaunaRemote::Configure(const QString& address, int portNum, bool pollNow) {
  FPort->SetHost(address);
  FPort->SetTcpPort(portNum);
  FPort->SetPolling(pollNow);
}

void TSaunaRemote::StartPolling(const QString& address, int portNum) {
  FPort->RestartTransactionIds();
  FPort->SetPolling(true);
  FPort->SetTcpPort(portNum);
  FPort->SetHost(address);
  FPort->Connect();
  if (FLinkState == LINK_STOPPED) SetLinkState(LINK_CONNECTING);
}

// The connection stays until the port honours the stop: a request already handed to the socket
// still leaves and gets its reply (or its time-out), so a command that may have reached the
// controller is never lost unseen nor sent again after a restart.
bool TSaunaRemote::RequestStop() {
  if (!FPort->Polling()) {
    if (FPort->Connected()) FPort->Disconnect();
    return false;
  }
  FPort->RequestStop();
  UpdateLive(false);  // no click is taken from now on
  return true;
}

bool TSaunaRemote::LinkUp() const {
  return FPort->LinkUp();
}

TCommandResult TSaunaRemote::SendDeviceCommand(int command) {
  if (!Live()) return CMD_REFUSED_OFFLINE;
  if (FCommands.Pending(command)) return CMD_IGNORED_PENDING;
  const int slot =
      FPort->Slots().AddWriteRegister(FPort->SlaveAddr(), SaunaMap::REG_COMMAND, command);
  if (slot == 0) return CMD_REFUSED_FULL;
  FCommands.Watch(command, slot);
  return CMD_QUEUED;
}

TCommandResult TSaunaRemote::SendHeatingType() {
  return SendDeviceCommand(SaunaMap::CMD_HEATING_TYPE);
}

// Without the link the estimate is not known; the heat-up's curve goes on after it. The link
// is connected from the first reply read until a request fails, and failing from then until a
// reply is read again: a single report never makes it flicker.
void TSaunaRemote::OnReport(TPortStatus State) {
  if (State == PORT_STOP || !LinkUp()) FHeatUp.LinkLost();
  emit report(State);
  if (State == PORT_STOP || !Polling()) {
    SetLinkState(LINK_STOPPED);
  } else if (State == PORT_COMPLETE) {
    SetLinkState(LINK_CONNECTED);
  } else if (FLinkState == LINK_STOPPED) {
    SetLinkState(LINK_CONNECTING);
  }
  UpdateLive(State == PORT_COMPLETE);
  FCommands.Report();
  const TSaunaState state = this->State();
  if (state == FLastState) return;
  FLastState = state;
  emit stateChanged();
}

// A single late reply does not end it: only LIVE_MS without a good one, or a stop.
void TSaunaRemote::UpdateLive(bool goodReply) {
  const QDateTime now = LinkNow();
  const bool polling = Polling() && !FPort->StopRequested();
  if (goodReply && polling) FLastGoodReply = now;
  const bool live = polling && FLastGoodReply.isValid() && FLastGoodReply.msecsTo(now) < LIVE_MS;
  if (live == FLive) return;
  FLive = live;
  FFreshPolls = 0;
  emit liveChanged(live);
}

void TSaunaRemote::OnError(TPortStatus State, TPortError ECode) {
  FCommands.RequestFailed();
  emit portError(State, ECode);
  if (Polling()) SetLinkState(LINK_FAILING);
}

void TSaunaRemote::SetLinkState(TLinkState state) {
  if (state == FLinkState) return;
  FLinkState = state;
  emit linkStateChanged(state);
}
