// Test doubles for the port's platform pieces: a timer whose ticks the test calls, and a
// scripted TCP client that can answer at once or hold an operation until the test completes it;
// and a port on them whose error a window test can set.
#pragma once

#include <QByteArray>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModbusTcpPort.h"
#include "PortTimer.h"
#include "TcpClient.h"

class FakeTimer final : public TPortTimer {
 public:
  void SetInterval(int ms) override { interval = ms; }
  int Interval() const override { return interval; }
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  void SetOnTimer(std::function<void()> cb) override { onTimer = std::move(cb); }

  // One timer period; a disabled timer does not tick. Returns whether it ticked.
  bool Tick() {
    if (!enabled || !onTimer) return false;
    onTimer();
    return true;
  }

  int interval = 0;
  bool enabled = false;
  std::function<void()> onTimer;
};

class FakeTcpClient final : public TTcpClient {
 public:
  // Connect: answers at once with connectOk, or holds the callback when holdConnect is set.
  // As with the real client, bytes left from the connection before are dropped.
  void Connect(const QString& host, std::uint16_t port, ConnectDone done) override {
    connects.push_back(host.toStdString() + ":" + std::to_string(port));
    arrivals.clear();
    if (holdConnect) {
      heldConnect = std::move(done);
      return;
    }
    connected = connectOk;
    done(connectOk);
  }
  void CompleteConnect(bool ok) {
    connected = ok;
    std::exchange(heldConnect, nullptr)(ok);
  }

  bool IsConnected() const override { return connected; }

  // Write: records the request and, when a server is set, queues its answer as one arrival.
  bool Write(const QByteArray& bytes) override {
    written.push_back(bytes);
    if (!writeOk) return false;
    if (server) {
      for (const QByteArray& segment : server(bytes))
        arrivals.push_back(segment);
    }
    return true;
  }

  // Read: takes the next arrival (one TCP segment); with none, the connection closed or the
  // read timed out at once, or, with holdReads, the read waits for Deliver/TimeOut/PeerClose.
  void Read(int timeoutMs, ReadDone done) override {
    readTimeouts.push_back(timeoutMs);
    if (!arrivals.empty()) {
      const QByteArray segment = arrivals.front();
      arrivals.pop_front();
      done(TReadOutcome::Data, segment);
    } else if (!connected) {
      done(TReadOutcome::Closed, {});
    } else if (holdReads) {
      heldRead = std::move(done);
    } else {
      done(TReadOutcome::TimedOut, {});
    }
  }
  void Deliver(const QByteArray& segment) {
    std::exchange(heldRead, nullptr)(TReadOutcome::Data, segment);
  }
  void TimeOut() { std::exchange(heldRead, nullptr)(TReadOutcome::TimedOut, {}); }
  void PeerClose() {
    connected = false;
    std::exchange(heldRead, nullptr)(TReadOutcome::Closed, {});
  }

  void DiscardInput() override {
    ++discards;
    arrivals.clear();
  }

  // As the real client does, a read under way ends later, from the event loop: the test calls
  // RunDeferred() for that.
  void Disconnect() override {
    connected = false;
    if (heldRead)
      deferred = [done = std::exchange(heldRead, nullptr)] {
        done(TReadOutcome::Disconnected, {});
      };
  }
  void RunDeferred() { std::exchange(deferred, nullptr)(); }

  // Server: maps a request to the TCP segments of its answer.
  std::function<std::vector<QByteArray>(const QByteArray&)> server;
  bool connected = false;
  bool connectOk = true;
  bool holdConnect = false;
  bool writeOk = true;
  bool holdReads = false;
  std::deque<QByteArray> arrivals;
  std::vector<QByteArray> written;
  std::vector<std::string> connects;
  std::vector<int> readTimeouts;
  int discards = 0;
  ConnectDone heldConnect;
  ReadDone heldRead;
  std::function<void()> deferred;
};

// A port that runs as the real one, except that while a test shows an error it says that one:
// a window test shows the window as a report with any error leaves it, without a request on the
// wire. Report hands a state change to the port's report handler, as the cycle does.
class FakeReportPort final : public TModbusTcpPort {
 public:
  using TModbusTcpPort::TModbusTcpPort;
  TPortError ErrorCode() const override {
    return shownError ? *shownError : TModbusTcpPort::ErrorCode();
  }
  void Report(TPortStatus state) { FireReport(state); }

  std::optional<TPortError> shownError;
};
