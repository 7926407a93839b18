// What the port needs of a TCP client. The port drives it from the UI thread and never blocks:
// connect and read report their outcome through a callback.
//
// Callback contract:
// - Each Connect or Read call ends with exactly one call of its callback, unless the client is
//   destroyed first (then none).
// - A callback may run before the call returns when the outcome is known at once (a failure that
//   needs no network, or bytes already pending). Otherwise it runs later from the event loop,
//   never from inside another call on the client.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

enum class TReadOutcome : std::uint8_t {
  Data,          // bytes arrived (at least one); they are removed from the client
  TimedOut,      // nothing arrived within the time-out; not an error
  Closed,        // the connection was found closed (by the peer or by a network error)
  Disconnected,  // the connection was closed by this side (Disconnect) while the read waited
};

class TTcpClient {
 public:
  using ConnectDone = std::function<void(bool ok)>;
  using ReadDone = std::function<void(TReadOutcome outcome, const QByteArray& bytes)>;

  virtual ~TTcpClient() = default;

  // Connects to host:port within the client's connect time-out. Fails (ok == false) for an empty
  // host, port 0, a connection already open or a connect already under way. Bytes left from an
  // earlier connection are dropped, and so is a close still under way.
  virtual void Connect(const QString& host, std::uint16_t port, ConnectDone done) = 0;

  // True while the connection is open and no connect is under way; no side effects. Bytes
  // received before the peer closed stay readable after it is false.
  virtual bool IsConnected() const = 0;

  // Hands the bytes whole to the connection; false when that failed.
  virtual bool Write(const QByteArray& bytes) = 0;

  // If bytes are pending, takes all of them at once. Otherwise waits up to timeoutMs for data,
  // then takes all bytes pending at that moment.
  virtual void Read(int timeoutMs, ReadDone done) = 0;

  // Drops all pending received bytes.
  virtual void DiscardInput() = 0;

  // Closes the connection gracefully: bytes already written still go out. A read under way ends
  // as TReadOutcome::Disconnected.
  virtual void Disconnect() = 0;
};
