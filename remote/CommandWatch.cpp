/*
 * Follows one-shot writes in the port's slot table, and device commands until their effect is
 * seen. Watch records a command's ticket, click time and current coil or register, and hooks the
 * slot's end to Echo. PollEnd counts the reads of that item that come after the echo. Report ages
 * waiting writes and drops stale ones before judging each watched command. Tickets tie the
 * watches, the first-seen times and the callbacks to a request even when its slot is reused; End
 * removes a watch and sends the signals.
 */
#include "CommandWatch.h"

#include <algorithm>

#include "ModbusTcpPort.h"

namespace {

// The coil a device command switches, or -1 for the heating type (a register).
int CoilOf(int command) {
  // Only these five commands switch a coil; every other code is judged by the heating-type
  // register.
  switch (command) {
    case SaunaMap::CMD_HEATER:
      return SaunaMap::COIL_HEATER;
    case SaunaMap::CMD_LIGHT1:
      return SaunaMap::COIL_LIGHT1;
    case SaunaMap::CMD_LIGHT2:
      return SaunaMap::COIL_LIGHT2;
    case SaunaMap::CMD_AROMA:
      return SaunaMap::COIL_AROMA;
    case SaunaMap::CMD_VENT:
      return SaunaMap::COIL_VENT;
    default:
      return -1;
  }
}

// A write is subject to dropping only while it is a single, waiting write-register request.
bool IsWaitingWrite(const TRequestSlots& slotTable, int slot) {
  return slotTable.GetMode(slot) == SLOT_MODE_SINGLE &&
         slotTable.GetFunctionCode(slot) == SLOT_FUNC_WRITE_REGISTER &&
         slotTable.GetStatus(slot) == SLOT_STATUS_WAIT;
}

}  // namespace

TCommandWatch::TCommandWatch(TModbusTcpPort& port, std::function<QDateTime()> clock,
                             QObject* parent)
    : QObject(parent), FPort(port), FClock(std::move(clock)) {}

void TCommandWatch::Watch(int command, int slot) {
  TWatched w;
  w.Command = command;
  w.Slot = slot;
  w.Ticket = FPort.Slots().GetTicket(slot);
  w.Clicked = FClock();
  // Follow compares the readings against this snapshot to tell whether the controller switched.
  w.Before = Observed(command);
  // Recorded at the click, so DropStale ages this write from the click rather than from the report
  // before.
  FFirstSeen[w.Ticket] = w.Clicked;
  // The callback carries the ticket rather than the slot, so Echo reaches this watch only.
  FPort.Slots().SetOnSlotEnd(slot, [this, ticket = w.Ticket](int) { Echo(ticket); });
  FWatched.push_back(w);
  emit pendingChanged(command, true);
}

bool TCommandWatch::Pending(int command) const {
  for (const TWatched& w : FWatched)
    if (w.Command == command) return true;
  return false;
}

void TCommandWatch::Report() {
  const QDateTime now = FClock();
  // Stale writes are dropped first, so a dropped command ends as CMD_NOT_SENT before Follow could
  // judge it otherwise.
  DropStale(now);
  Follow(now);
}

// The active slot still holds the failed request: a watched command that failed on the wire
// may or may not have reached the controller, so the readings decide, as after an echo.
void TCommandWatch::RequestFailed() {
  // Echo ignores a ticket of 0.
  Echo(FPort.Slots().GetTicket(FPort.Slots().ActiveSlot()));
}

void TCommandWatch::PollEnd(bool coils, int start, int count) {
  for (TWatched& w : FWatched) {
    const int coil = CoilOf(w.Command);
    const int item = coil >= 0 ? coil : SaunaMap::REG_HEATING_TYPE;
    // Counts only after the echo, and only for a block of the right kind that covers the item:
    // coil 3 is counted for coils starting at 0 with a count of 8, but not for registers.
    if (w.Echoed && coils == (coil >= 0) && start <= item && item < start + count) ++w.Reads;
  }
}

// A write first seen now was queued at the latest now and at the earliest at the last report,
// when its ticket was not yet given out: its age counts from then, so it is never kept longer.
void TCommandWatch::DropStale(const QDateTime& now) {
  TRequestSlots& slotTable = FPort.Slots();
  // At the first report there is no earlier one, so a newly seen write counts from now.
  const QDateTime queuedSince = FLastReport.isValid() ? FLastReport : now;
  std::map<std::uint64_t, QDateTime> seen;
  std::uint64_t newest = FNewestTicket;
  for (int slot = 1; slot <= TRequestSlots::SLOT_COUNT; ++slot) {
    const std::uint64_t ticket = slotTable.GetTicket(slot);
    // The newest ticket is taken over all slots, not only waiting writes, so that the next report
    // can tell which unknown tickets are new.
    newest = std::max(newest, ticket);
    if (!IsWaitingWrite(slotTable, slot)) continue;
    const auto known = FFirstSeen.find(ticket);
    // Known writes keep their time; an unknown ticket newer than the last report's newest counts
    // from that report; any other unknown ticket counts from now.
    const QDateTime first = known != FFirstSeen.end() ? known->second
                            : ticket > FNewestTicket  ? queuedSince
                                                      : now;
    // With FRESH_MS at 4000, a write first seen at 10.0 s is kept at 13.9 s and dropped at 14.0 s.
    if (first.msecsTo(now) < FRESH_MS) {
      seen[ticket] = first;
      continue;
    }
    Drop(slot);
  }
  // The replaced map keeps only writes still waiting, so a ticket is aged only while its write
  // waits.
  FFirstSeen = std::move(seen);
  FNewestTicket = newest;
  FLastReport = now;
}

void TCommandWatch::Drop(int slot) {
  TRequestSlots& slotTable = FPort.Slots();
  const std::uint64_t ticket = slotTable.GetTicket(slot);
  // The command code is reported only for a write to REG_COMMAND; any other write is reported as
  // 0.
  const int command =
      slotTable.GetRegNum(slot) == SaunaMap::REG_COMMAND ? slotTable.GetRegValue(slot) : 0;
  // Emitted before Clear, so that listeners can still read the slot.
  emit dropping(slot);
  slotTable.Clear(slot);
  for (std::size_t i = 0; i < FWatched.size(); ++i) {
    // A watched command ends as not sent, and writeDropped is not emitted for it.
    if (FWatched[i].Ticket == ticket) return End(i, false, CMD_NOT_SENT);
  }
  emit writeDropped(command);
}

void TCommandWatch::Follow(const QDateTime& now) {
  // Walks backwards because End erases by index.
  for (std::size_t i = FWatched.size(); i-- > 0;) {
    TWatched& w = FWatched[i];
    // Once the slot no longer holds this ticket waiting, the port has taken it.
    if (!w.Sent && !Waiting(w.Slot, w.Ticket)) w.Sent = true;
    // A change seen ends the command as done, even before its echo.
    if (Observed(w.Command) != w.Before) {
      End(i, true, CMD_NOT_SWITCHED);
    } else if (w.Echoed && w.Reads >= READS_AFTER_ECHO) {
      End(i, false, CMD_NOT_SWITCHED);
    } else if (w.Sent && w.Clicked.msecsTo(now) >= PENDING_MAX_MS) {
      End(i, false, CMD_UNCONFIRMED);
    }
  }
}

bool TCommandWatch::Waiting(int slot, std::uint64_t ticket) const {
  // The ticket test keeps a later request in the same slot from being taken for this one.
  return FPort.Slots().GetTicket(slot) == ticket && IsWaitingWrite(FPort.Slots(), slot);
}

void TCommandWatch::Echo(std::uint64_t ticket) {
  if (ticket == 0) return;
  for (TWatched& w : FWatched) {
    if (w.Ticket != ticket) continue;
    w.Sent = true;
    w.Echoed = true;
    // Reads restart, so only reads after the echo or failure count towards READS_AFTER_ECHO.
    w.Reads = 0;
  }
}

void TCommandWatch::End(std::size_t index, bool ok, TCommandFailure why) {
  const int command = FWatched[index].Command;
  // Erased before the signals, so handlers already see Pending(command) as false.
  FWatched.erase(FWatched.begin() + static_cast<std::ptrdiff_t>(index));
  emit pendingChanged(command, false);
  if (!ok) emit failed(command, why);
}

int TCommandWatch::Observed(int command) const {
  const int coil = CoilOf(command);
  const TRegisterImage& sauna = FPort.Image();
  // A coil gives 0 or 1; a register gives its raw value.
  return coil >= 0 ? static_cast<int>(sauna.ReadTableBIT(coil))
                   : sauna.ReadTableREG(SaunaMap::REG_HEATING_TYPE);
}
