// The Modbus TCP port towards the sauna controller.
//
// A 100 ms timer drives a request cycle with at most one request in flight: take the next
// waiting slot of the slot table, send its request, read the reply on the next tick, accept it
// on the tick after, then check it, store its data into the register image, fire the slot's
// completion event, release or re-arm the slot and start the next one. The same tick handler
// supervises the connection (a reconnect attempt every 10 ticks while polling and no stop is
// asked for) and reports every state change and every failed request through the handlers set with
// SetOnReport and SetOnError. A stop is honoured at the end of a request and closes the connection:
// a request already sent still gets its reply (or its time-out) first, and is never sent again.
//
// Gateways that close the connection after every reply, or drop idle ones, are served as they
// are: a reply that came in before the peer's close counts, and when a request's turn comes with
// the connection lost since it last worked, the port connects anew and then sends. While the link
// is down no request is taken from the table, so none is used up: when that connect fails the
// request stays waiting, and only the supervision tries again (every 10 ticks).
//
// Nothing here blocks the UI thread. Where a tick has to wait for the network (a connect, or
// the reply to a request) it is suspended: the timer is stopped, the event loop goes on, and the
// tick resumes where it stopped when the operation completes or times out. Handlers that run
// meanwhile only enqueue slots or switch flags, as they would between two ticks.
//
// The suspension contract, which every wait point in the tick keeps:
// - The tick is cut into steps at its wait points (RunTick, AfterSupervision, AfterRead,
//   AfterReconnect). A step
//   that starts a network operation enters a TSuspend state (Suspend: the timer stops; a read
//   before its call, a connect when it is still pending after it) and, while the tick is still
//   suspended after the call, returns at once: nothing after the wait point runs in that step.
// - The operation's callback runs the next step through Resume. If the outcome was known at once
//   and the callback ran before the call returned, FInTick is still set: Resume only ends the
//   suspension, and the step still on the stack goes on itself (it re-checks FSuspend or the
//   pending flag after the call for exactly this).
// - While a tick is suspended the timer is off and OnTick does nothing.
// A new wait point needs its own TSuspend value, that check after the call, and Resume(next step)
// in its callback.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "PortTimer.h"
#include "RegisterImage.h"
#include "RequestSlots.h"
#include "TcpClient.h"

// State of the request cycle.
enum TPortStatus : std::uint8_t {
  PORT_STOP = 0,      // polling is off
  PORT_IDLE = 1,      // after creation; also a slot was taken but no request went out
  PORT_TRANS = 2,     // a request has been sent; its reply is read on the next tick
  PORT_REC = 3,       // the reply has been read
  PORT_COMPLETE = 4,  // the reply is checked and stored on the next tick
  PORT_ERROR = 5,     // the current request failed; ErrorCode() tells why
};

// Why the current request failed. (Spelt ERR_ because Windows headers define NO_ERROR,
// ERROR_TIMEOUT and ERROR_NOT_CONNECTED as macros.)
enum TPortError : std::uint8_t {
  ERR_NONE = 0,
  // The link is down when a request's turn comes (the request then stays waiting); a connect
  // attempt failed; a read found the connection closed with nothing received; or this side
  // closed the connection while a read waited.
  ERR_NOT_CONNECTED = 1,
  // No complete reply within the read time-out. After MAX_TIMEOUTS of them in a row the port
  // closes the connection, and the supervision connects anew at its next turn.
  ERR_TIMEOUT = 2,
  // The request was not sent: writing it failed, or its block does not fit the register image
  // or the reply buffer.
  ERR_TRANS = 3,
  // The peer closed the connection while a read waited; or the reply was a Modbus exception,
  // malformed, or of a length that does not fit the request.
  ERR_REC = 4,
  // A frame carried a transaction identifier this connection never sent (ended at once); or,
  // at the end-of-request step, the stored identifier differs from the request's. Either way the
  // transaction counter restarts.
  ERR_ID = 5,
};

using TEventOnReport = std::function<void(TPortStatus State)>;
using TEventOnError = std::function<void(TPortStatus State, TPortError ECode)>;

// The port's state is its own: the public side is where to connect, polling on or off, the
// register image and the slot table, the handlers, and what the cycle is doing.
class TModbusTcpPort {
 public:
  static constexpr int TICK_MS = 100;
  static constexpr int CONNECT_TIMEOUT_MS = 2000;
  static constexpr int READ_TIMEOUT_MS = 1000;
  static constexpr int CONN_CHECK_TICKS = 10;  // a reconnect attempt every this many ticks
  static constexpr int MAX_TIMEOUTS = 3;       // read time-outs in a row that close the connection
  static constexpr int BUFFER_SIZE = 100;      // request and reply buffers, bytes 1..100
  static constexpr int REQUEST_SIZE = 12;
  static constexpr const char* DEFAULT_HOST = "192.168.0.222";
  static constexpr int DEFAULT_PORT = 502;

  // Without arguments the port runs on a QTcpSocket and a QTimer; tests pass their own.
  explicit TModbusTcpPort(std::unique_ptr<TTcpClient> client = nullptr,
                          std::unique_ptr<TPortTimer> timer = nullptr);
  virtual ~TModbusTcpPort();
  TModbusTcpPort(const TModbusTcpPort&) = delete;
  TModbusTcpPort& operator=(const TModbusTcpPort&) = delete;

  // Where the port connects, and the unit address its requests go to.
  QString Host() const;
  void SetHost(const QString& host);
  int TcpPort() const;
  void SetTcpPort(int port);
  int SlaveAddr() const;

  // Hands host and port to the client and connects. Any failure (empty host, a port outside
  // 1..65535, a connection already open or under way, a refused or timed-out connect) only sets
  // ErrorCode() to ERR_NOT_CONNECTED. The connect completes in the background; the next tick
  // waits for it.
  void Connect();
  // The TCP connection is open.
  bool Connected() const;
  // Closes the connection at once, for when polling is off; while polling, RequestStop.
  void Disconnect();

  // Polling on or off, from the next tick.
  bool Polling() const;
  void SetPolling(bool on);
  // Asks polling to stop at the end of the current request; the stop then closes the connection.
  bool StopRequested() const;
  void RequestStop();
  // The transaction identifiers start anew: the next request carries 1.
  void RestartTransactionIds();

  // The register image the replies are stored in, and the request slot table the cycle serves.
  TRegisterImage& Image();
  const TRegisterImage& Image() const;
  TRequestSlots& Slots();
  const TRequestSlots& Slots() const;

  // Every state change of the request cycle; every failed request.
  void SetOnReport(TEventOnReport onReport);
  void SetOnError(TEventOnError onError);

  TPortStatus Status() const;
  // Why the current request failed. Virtual so that a window test can stand in a port that
  // shows an error without a request on the wire.
  virtual TPortError ErrorCode() const;
  // Expected reply length of the current request.
  int ExpectedReplySize() const;

  // The link works: the connection is up, or, while polling, the peer closed it after a good
  // reply and the next request connects anew at once (a gateway that closes after every reply).
  bool LinkUp() const;

  // True while a tick waits for a connect or a reply.
  bool TickSuspended() const;

 protected:
  // Hands a state change to the report handler.
  void FireReport(TPortStatus state);

 private:
  enum class TSuspend : std::uint8_t {
    None,
    ConnectBeforeTick,
    ConnectInSupervision,
    ConnectBeforeSend,
    Read
  };
  struct TState;

  void OnTick();
  void RunTick();
  void AfterSupervision();
  void AfterRead();
  void EndOfRequest();
  void StartNext();
  void AfterReconnect();
  bool HonourStop();
  void SendNext();
  void StartSlot(int Num);
  void ReadCoils(int RNum, int RCount);
  void ReadRegisters(int RNum, int RCount);
  void WriteRegister(int RNum, int RVal);
  void SetHeader();
  void SendRequest(int FunctionCode, int RNum, int Word);
  void SendFrame();
  void ReceiveFrame();
  void ReadMore();
  void OnReadDone(TReadOutcome outcome, const QByteArray& bytes);
  void FinishRead(TPortError error, bool discardInput);
  void OnConnectDone(bool ok);
  void Suspend(TSuspend at);
  void Resume(void (TModbusTcpPort::*continuation)());
  void StoreReply();
  void FireError(TPortStatus state, TPortError code);
  QByteArray Request() const;
  bool BlockFits(int FunctionCode, int RNum, int RCount) const;
  bool SentEarlier(int id) const;

  std::unique_ptr<TState> F;
};
