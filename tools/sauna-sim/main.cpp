// TepoSaunaSim: a simulated sauna controller served over Modbus TCP, for demos and tests.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "SimController.h"
#include "SimOptions.h"
#include "SimServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
  stopRequested = 1;
}

void InstallSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked poll() returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

// One line per event on standard output, flushed at once so a reader sees it immediately.
void LogLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const TSimOptionsResult parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "TepoSaunaSim: %s\nTry TepoSaunaSim --help\n", parsed.error.c_str());
    return 2;
  }
  const TSimOptions& options = parsed.options;
  if (options.help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }

  InstallSignals();
  TSimController controller(options.speed, LogLine, SimRoomOf(options));
  TSimServer server(options, controller, LogLine);
  std::string error;
  if (!server.Listen(error)) {
    std::fprintf(stderr, "TepoSaunaSim: %s\n", error.c_str());
    return 1;
  }
  LogLine("listening " + options.listenAddress + ":" + std::to_string(server.Port()));
  const std::string reason = server.Run(stopRequested);
  LogLine("stopped " + reason);
  return reason.rfind("error", 0) == 0 ? 1 : 0;
}
