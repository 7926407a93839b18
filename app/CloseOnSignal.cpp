#include "CloseOnSignal.h"

#include <QObject>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

int signalPipe[2] = {-1, -1};  // the handler writes to [0], the event loop reads [1]

void OnSignal(int) {
  // Only async-signal-safe calls here.
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
  errno = savedErrno;
}

}  // namespace

void CloseOnTerminationSignals(QObject* context, std::function<void()> end) {
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;

  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)] {
    char bytes[16];
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], bytes, sizeof bytes);
    if (end) end();
  });

  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Once handled, the signal takes its default action again: a second one ends the program.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int sig : {SIGTERM, SIGHUP, SIGINT})
    sigaction(sig, &action, nullptr);
}

#else

void CloseOnTerminationSignals(QObject*, std::function<void()>) {}

#endif
