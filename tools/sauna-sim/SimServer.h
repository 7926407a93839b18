// The network side of the simulator: a Modbus TCP server on libmodbus that serves several
// clients from one poll loop, feeds their writes to the controller model and misbehaves on
// request (late, missing, exception or split answers, dropped connections, a close after every
// answer).
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SimController.h"
#include "SimOptions.h"

typedef struct _modbus modbus_t;
typedef struct _modbus_mapping_t modbus_mapping_t;

class TSimServer {
 public:
  using TLogSink = std::function<void(const std::string& line)>;

  TSimServer(const TSimOptions& options, TSimController& controller, TLogSink log);
  ~TSimServer();
  TSimServer(const TSimServer&) = delete;
  TSimServer& operator=(const TSimServer&) = delete;

  // Opens the listening socket. On failure returns false with a message in error.
  bool Listen(std::string& error);
  // The port actually listened on (the chosen one after --port 0).
  int Port() const { return FPort; }

  // Serves until the time limit passes or stop becomes non-zero. Returns why it ended:
  // "max-seconds", "signal" or "error: ...".
  std::string Run(const volatile std::sig_atomic_t& stop);

 private:
  using TClock = std::chrono::steady_clock;
  struct TOutput {
    TClock::time_point due;
    std::vector<std::uint8_t> bytes;
  };
  struct TClient {
    int fd = -1;
    std::string peer;
    std::deque<TOutput> outputs;  // in order; each goes out once due
    bool closeWhenSent = false;   // closed once its outputs have gone out
    bool closed = false;
  };

  void Accept();
  void Serve(TClient& client);
  bool BuildAnswer(const std::uint8_t* request, int length, bool exception,
                   std::vector<std::uint8_t>& answer);
  void SendDue(TClient& client, TClock::time_point now);
  void Close(TClient& client, const std::string& why);
  void Log(const std::string& line) const;

  TSimOptions FOptions;
  TSimController& FController;
  TLogSink FLog;
  modbus_t* FContext = nullptr;
  modbus_mapping_t* FMapping = nullptr;
  int FListenFd = -1;
  int FPort = 0;
  int FPair[2] = {-1, -1};  // libmodbus writes each answer into FPair[0]; it is read back here
  std::vector<TClient> FClients;
  unsigned long long FRequests = 0;
};
