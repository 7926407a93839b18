// Watches the commands on their way to the controller, so that each one goes out promptly,
// once, or not at all and the user is told.
//
// - Every one-shot write in the slot table (device commands, the editors' writes) is given up
//   when it has waited FRESH_MS since it was queued (for a write not queued through Watch: since
//   the report before it was first seen): its slot is cleared before the port takes it. Reports
//   come at least once per awaited reply (READ_TIMEOUT_MS), so with FRESH_MS + READ_TIMEOUT_MS = 5
//   s nothing leaves later than five seconds after its click.
// - A device command stays pending from its click until the controller shows the change (its
//   coil, or the heating-type register), or, at the latest, until the write's echo and two more
//   reads of that coil or register have come; then, if nothing changed, the controller did not
//   switch. While it is pending a second command for the same device is ignored. A command sent
//   but never followed by readings (the link went down) is given up after PENDING_MAX_MS.
//
// Writes are never repeated: a device command toggles its device.
#pragma once

#include <QDateTime>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class TModbusTcpPort;

// Why a device command ended without the change it asked for.
enum TCommandFailure : quint8 {
  CMD_NOT_SENT = 0,      // it could not be sent in time; nothing went out
  CMD_NOT_SWITCHED = 1,  // the controller answered but did not switch
  CMD_UNCONFIRMED = 2,   // it went out, but no readings came to confirm it
};

class TCommandWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr int FRESH_MS = 4000;
  static constexpr int PENDING_MAX_MS = 10000;
  static constexpr int READS_AFTER_ECHO = 2;

  TCommandWatch(TModbusTcpPort& port, std::function<QDateTime()> clock, QObject* parent = nullptr);

  // Watches the device command just queued in `slot`.
  void Watch(int command, int slot);
  bool Pending(int command) const;

  // From the remote: every report of the port; a failed request (the active slot's); the end
  // of a standing poll of the given block.
  void Report();
  void RequestFailed();
  void PollEnd(bool coils, int start, int count);

 signals:
  void pendingChanged(int command, bool pending);
  // A device command ended without its change.
  void failed(int command, TCommandFailure why);
  // The write waiting in this slot is given up now (the slot still holds it).
  void dropping(int slot);
  // A one-shot write other than a watched device command was given up unsent; `command` is its
  // command code when it was one, else 0.
  void writeDropped(int command);

 private:
  struct TWatched {
    int Command = 0;
    int Slot = 0;
    std::uint64_t Ticket = 0;
    QDateTime Clicked;
    int Before = 0;       // the coil or register when clicked
    bool Sent = false;    // the port has taken it
    bool Echoed = false;  // its echo came, or it failed on the wire
    int Reads = 0;        // reads of its coil or register since
  };

  void DropStale(const QDateTime& now);
  void Drop(int slot);
  void Follow(const QDateTime& now);
  bool Waiting(int slot, std::uint64_t ticket) const;
  void Echo(std::uint64_t ticket);
  void End(std::size_t index, bool ok, TCommandFailure why);
  int Observed(int command) const;

  TModbusTcpPort& FPort;
  std::function<QDateTime()> FClock;
  std::vector<TWatched> FWatched;
  std::map<std::uint64_t, QDateTime> FFirstSeen;  // one-shot writes by ticket
  std::uint64_t FNewestTicket = 0;                // the newest ticket at the last report
  QDateTime FLastReport;
};
