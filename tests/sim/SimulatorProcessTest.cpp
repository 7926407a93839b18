// Starting the simulator from C++: the port it listens on, its log in the chosen place, its end,
// and every way a start fails leaving nothing running.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "SimulatorProcess.h"

namespace {

const QString kSimPath = QStringLiteral(TEPO_SIM_PATH);

QStringList FileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A shell script standing in for the simulator; it ends only when it is stopped.
QString StandIn(const QTemporaryDir& dir, const char* name, const QByteArray& body) {
  const QString path = dir.filePath(QLatin1String(name));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write("#!/bin/sh\n" + body + "exec cat\n");
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

TEST(SimulatorProcess, GivesItsPortLogsToTheFileAndStops) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath(QStringLiteral("sim.log"));
  TSimulatorProcess sim(kSimPath, TSimulatorProcess::LOG_FILE);
  sim.SetLogFile(log);
  ASSERT_EQ(sim.Start(0, {QStringLiteral("--max-seconds"), QStringLiteral("60")}),
            TSimulatorProcess::START_OK)
      << FileLines(log).join('\n').toStdString();
  EXPECT_EQ(sim.Address(), QStringLiteral("127.0.0.1"));
  EXPECT_GT(sim.Port(), 0);
  EXPECT_EQ(FileLines(log).value(0), QStringLiteral("listening 127.0.0.1:%1").arg(sim.Port()));

  // A second one on the same port cannot listen: it fails at once, and says why.
  TSimulatorProcess second(kSimPath);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(second.Start(sim.Port()), TSimulatorProcess::START_NOT_LISTENING);
  EXPECT_LT(clock.elapsed(), TSimulatorProcess::START_TIMEOUT_MS / 2);
  EXPECT_FALSE(second.IsRunning());
  EXPECT_FALSE(second.Lines().isEmpty());

  sim.Stop();
  EXPECT_FALSE(sim.IsRunning());
  EXPECT_EQ(FileLines(log).value(FileLines(log).size() - 1), QStringLiteral("stopped signal"));
}

TEST(SimulatorProcess, AFailedStartLeavesNothingRunningAndNothingListensBeyondLoopback) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString loopbackStandIn = StandIn(dir, "loopback", "echo 'listening 127.0.0.1:1'\n");
  const struct {
    const char* what;
    QString program;
    const char* logFile;  // LOG_FILE into this file of dir; nullptr: LOG_KEEP
    QStringList options;
    TSimulatorProcess::TStartError expected;
  } cases[] = {
      {"no program",
       dir.filePath(QStringLiteral("missing")),
       nullptr,
       {},
       TSimulatorProcess::START_NO_PROGRAM},
      {"no log file", kSimPath, "missing/sim.log", {}, TSimulatorProcess::START_NO_LOG_FILE},
      {"never listens",
       StandIn(dir, "silent", ""),
       nullptr,
       {},
       TSimulatorProcess::START_NOT_LISTENING},
      {"listens beyond loopback",
       StandIn(dir, "wide", "echo 'listening 192.168.0.222:502'\n"),
       nullptr,
       {},
       TSimulatorProcess::START_NOT_LOOPBACK},
      // Refused before it starts: this stand-in would say it listens on 127.0.0.1.
      {"asked to listen beyond loopback",
       loopbackStandIn,
       nullptr,
       {"--listen", "0.0.0.0"},
       TSimulatorProcess::START_NOT_LOOPBACK},
      {"asked to listen beyond loopback",
       loopbackStandIn,
       nullptr,
       {"--listen=192.168.0.222"},
       TSimulatorProcess::START_NOT_LOOPBACK},
      {"asked to listen on loopback",
       loopbackStandIn,
       nullptr,
       {"--listen", "127.0.0.9"},
       TSimulatorProcess::START_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSimulatorProcess sim(c.program,
                          c.logFile ? TSimulatorProcess::LOG_FILE : TSimulatorProcess::LOG_KEEP);
    if (c.logFile) sim.SetLogFile(dir.filePath(QLatin1String(c.logFile)));
    EXPECT_EQ(sim.Start(0, c.options, 1000), c.expected);
    EXPECT_EQ(sim.IsRunning(), c.expected == TSimulatorProcess::START_OK);
  }
}

}  // namespace
