// The sauna, remote-controlled: one object that owns the controller port with its standing
// polls and offers, in the sauna's words, what a user does to a sauna. Start and stop polling,
// switch a device or the heating type, edit a set point, read the sauna's state and the link's,
// and follow the heat-up. No widgets: the window is one user of it; anything that needs the
// sauna without a window is another.
//
// Everything runs on the thread that owns it, driven by the port's timer; nothing here waits
// for the network. User actions only queue one-shot requests in the port's slot table or switch
// polling on and off.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "CommandWatch.h"
#include "HeatUpFeed.h"
#include "ModbusTcpPort.h"
#include "SaunaState.h"
#include "SetPointEdit.h"

// The link as a user sees it.
enum TLinkState : quint8 {
  LINK_STOPPED = 0,     // polling is off
  LINK_CONNECTING = 1,  // polling, no reply yet, nothing has failed
  LINK_CONNECTED = 2,   // polling, and the last request that ended brought its reply
  LINK_FAILING = 3,     // polling, and the last request that ended failed
};

// What became of a click on a device or the heating type.
enum TCommandResult : quint8 {
  CMD_QUEUED = 0,           // it goes out within seconds; Commands() follows it
  CMD_REFUSED_OFFLINE = 1,  // the readings are not live: nothing is kept for later
  CMD_REFUSED_FULL = 2,     // the slot table is full
  CMD_IGNORED_PENDING = 3,  // the same device's last command has not shown its effect yet
};

class TSaunaRemote : public QObject {
  Q_OBJECT
 public:
  // `port`: the port to own (null: one on a real TCP connection). `historyFile`: where the
  // completed heat-ups are kept. `clock`: the sauna's clock, which the heat-up and a planned start
  // are timed by (empty: the system's).
  explicit TSaunaRemote(std::unique_ptr<TModbusTcpPort> port, const QString& historyFile,
                        std::function<QDateTime()> clock = {}, QObject* parent = nullptr);
  ~TSaunaRemote() override;

  TModbusTcpPort& Port() { return *FPort; }
  const TModbusTcpPort& Port() const { return *FPort; }

  // The address to poll, and whether polling runs (from the next tick) without a start.
  void Configure(const QString& address, int portNum, bool pollNow);

  // Starts polling the address: the connect begins now and completes in the background.
  void StartPolling(const QString& address, int portNum);
  // Asks polling to stop at the end of the current request; the port then closes the connection.
  // False when polling was not on (an open connection is closed at once).
  bool RequestStop();
  // Polling is on, or its stop has not been honoured yet.
  bool Polling() const { return FPort->Polling(); }

  TLinkState LinkState() const { return FLinkState; }
  // The readings are live: polling is on, no stop is asked for, and a good reply came within the
  // last LIVE_MS. When not, the values in the image are kept but are those of LastGoodReply().
  static constexpr int LIVE_MS = 3000;
  bool Live() const { return FLive; }
  // Live, and every standing poll has brought its block since the readings became live: no value
  // in the image is left over from before (a link back mid-turn has read only part of it).
  bool ReadingsWhole() const { return FLive && FFreshPolls == ALL_POLLS; }
  // When the last good reply came (invalid before the first); "no connection since" that time.
  QDateTime LastGoodReply() const { return FLastGoodReply; }
  // The clock the link is timed by (the system's unless a test or the demo sets its own). It
  // times only spans (liveness, the freshness of commands, the link's figures), so the system's
  // is read in UTC: local time would look up the time zone at every reading, several times a
  // report. Shown to the user, its times are turned into local time.
  void SetLinkClock(std::function<QDateTime()> clock) { FLinkClock = std::move(clock); }
  QDateTime LinkNow() const { return FLinkClock ? FLinkClock() : QDateTime::currentDateTimeUtc(); }
  // The sauna's clock: what the heat-up and a planned heat-up are timed by (the one given at
  // construction, else the system's). The demo's sauna heats faster than real time, so its clock
  // runs faster too; the link's liveness and the freshness of commands stay on LinkNow().
  QDateTime SaunaNow() const { return FSaunaClock ? FSaunaClock() : QDateTime::currentDateTime(); }
  // A monotonic count of milliseconds at the sauna clock's pace: real elapsed time, which no
  // step of the wall clock (a time server's correction, a resume from suspend) moves. What a
  // planned start's deadlines are judged by, and how a step of SaunaNow() is seen. The system's
  // monotonic clock unless a test or the demo (whose sauna runs faster) sets its own; with a
  // sauna clock of its own given and no steady one, that clock's count, which never steps
  // against itself.
  void SetSteadyClock(std::function<qint64()> clock) { FSteadyClock = std::move(clock); }
  qint64 SteadyMs() const {
    if (FSteadyClock) return FSteadyClock();
    return FSaunaClock ? FSaunaClock().toMSecsSinceEpoch() : FSteady.elapsed();
  }
  // The link works: the TCP connection is up, or the peer closed it right after a good reply
  // and the next request connects anew (see TModbusTcpPort::LinkUp).
  bool LinkUp() const;

  // A device's command code (the controller toggles the device), or the heating type's. Taken
  // only while the readings are live and no command for the same device is pending.
  TCommandResult SendDeviceCommand(int command);
  TCommandResult SendHeatingType();
  TCommandWatch& Commands() { return FCommands; }
  const TCommandWatch& Commands() const { return FCommands; }

  // The set-point edit; it follows Live() and hears of its own requests' failures.
  TSetPointEdit& Edit() { return FEdit; }
  const THeatUpFeed& HeatUp() const { return FHeatUp; }

  TSaunaState State() const { return TSaunaState::FromImage(FPort->Image()); }

 signals:
  // Every state change of the request cycle, after the heat-up has heard of a lost link.
  void report(TPortStatus State);
  // State() differs from what it was at the last report (or this is the first report): a reading
  // changed. Only on a change, right after the report that brought it.
  void stateChanged();
  // A request failed.
  void portError(TPortStatus State, TPortError ECode);
  // The link's state, only when it changes.
  void linkStateChanged(TLinkState State);
  // Live() has changed; checked at every report of the port, so at least once a second.
  void liveChanged(bool live);
  // The heat-up's estimate or curve has changed; the set temperature has been reached.
  void heatUpChanged();
  void ready(double setTemp);
  // The standing poll that holds the heater's coil has brought a fresh reading of it (the
  // registers' poll of the same turn came before it); `on`: the heater is on.
  void heaterRead(bool on);

 private:
  void AddStandingPolls();
  void PollEnd(const SaunaMap::TPollBlock& poll, int index, int SlotNum);
  void OnReport(TPortStatus State);
  void OnError(TPortStatus State, TPortError ECode);
  void SetLinkState(TLinkState state);
  void UpdateLive(bool goodReply);

  std::unique_ptr<TModbusTcpPort> FPort;
  TSetPointEdit FEdit;
  THeatUpFeed FHeatUp;
  std::function<QDateTime()> FSaunaClock;  // after FHeatUp, which gets a copy first
  TCommandWatch FCommands;
  TLinkState FLinkState = LINK_STOPPED;
  std::function<QDateTime()> FLinkClock;
  std::function<qint64()> FSteadyClock;
  QElapsedTimer FSteady;
  QDateTime FLastGoodReply;
  bool FLive = false;
  static constexpr quint32 ALL_POLLS = (1U << std::size(SaunaMap::STANDING_POLLS)) - 1;
  quint32 FFreshPolls = 0;
  std::optional<TSaunaState> FLastState;  // as at the last report; none before the first
  // the standing polls ended since the readings became live, by bit
};
