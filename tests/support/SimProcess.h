// The bundled controller simulator as a child process of a test, on a loopback port the system
// picks and with a time limit, so it always ends by itself. Its log lines are collected from the
// event loop, so a test can wait for them while the code under test runs on the same loop.
#pragma once

#include <QRegularExpression>
#include <QStringList>

#include "SimulatorProcess.h"
#include "WaitFor.h"

class TSimProcess {
 public:
  explicit TSimProcess(QString simPath) : FSim(std::move(simPath)) {}
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  // Starts the simulator and waits for its "listening" line; false when it did not come.
  bool Start(const QStringList& extra = {}, double maxSeconds = 60) {
    const bool started = FSim.Start(0, QStringList{"--max-seconds", QString::number(maxSeconds)} +
                                           extra) == TSimulatorProcess::START_OK;
    port = FSim.Port();
    return started;
  }

  // Waits until a logged line matches, up to ms; returns it, or an empty text.
  QString WaitForLine(const QRegularExpression& re, int ms = 5000) {
    QString found;
    WaitFor(
        [&] {
          for (const QString& line : lines) {
            if (re.match(line).hasMatch()) {
              found = line;
              return true;
            }
          }
          return !FSim.IsRunning();
        },
        ms);
    return found;
  }

  bool WaitForText(const QString& text, int ms = 5000) {
    return !WaitForLine(QRegularExpression(QRegularExpression::escape(text)), ms).isEmpty();
  }

  // Waits for the process to end by itself; false on time-out.
  bool WaitForExit(int ms) { return FSim.WaitForExit(ms); }
  void Terminate() { FSim.Terminate(); }
  int ExitCode() const { return FSim.ExitCode(); }
  QProcess::ExitStatus ExitStatus() const { return FSim.ExitStatus(); }
  void Stop() { FSim.Stop(); }

 private:
  TSimulatorProcess FSim;  // stopped at the end

 public:
  int port = 0;
  const QStringList& lines = FSim.Lines();
};
