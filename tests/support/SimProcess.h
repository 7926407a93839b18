// The bundled controller simulator as a child process of a test, on a loopback port the system
// picks and with a time limit, so it always ends by itself. Its log lines are collected from the
// event loop, so a test can wait for them while the code under test runs on the same loop.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "WaitFor.h"

class TSimProcess {
 public:
  explicit TSimProcess(QString simPath) : FPath(std::move(simPath)) {
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, [this] { ReadLines(); });
  }
  ~TSimProcess() { Stop(); }
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  // Starts the simulator and waits for its "listening" line; false when it did not come.
  bool Start(const QStringList& extra = {}, double maxSeconds = 60) {
    FProcess.start(
        FPath, QStringList{"--port", "0", "--max-seconds", QString::number(maxSeconds)} + extra);
    static const QRegularExpression listening(
        QStringLiteral("^listening 127\\.\\d+\\.\\d+\\.\\d+:(\\d+)$"));
    const QString line = WaitForLine(listening, 10000);
    if (line.isEmpty()) return false;
    port = listening.match(line).captured(1).toInt();
    return true;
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
          return FProcess.state() == QProcess::NotRunning;
        },
        ms);
    return found;
  }

  bool WaitForText(const QString& text, int ms = 5000) {
    return !WaitForLine(QRegularExpression(QRegularExpression::escape(text)), ms).isEmpty();
  }

  // Waits for the process to end by itself; false on time-out.
  bool WaitForExit(int ms) {
    const bool ended = FProcess.waitForFinished(ms);
    ReadLines();
    return ended;
  }
  void Terminate() { FProcess.terminate(); }
  int ExitCode() const { return FProcess.exitCode(); }
  QProcess::ExitStatus ExitStatus() const { return FProcess.exitStatus(); }

  void Stop() {
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
    ReadLines();
  }

  int port = 0;
  QStringList lines;

 private:
  void ReadLines() {
    while (FProcess.canReadLine())
      lines << QString::fromUtf8(FProcess.readLine()).trimmed();
  }

  QString FPath;
  QProcess FProcess;
};
