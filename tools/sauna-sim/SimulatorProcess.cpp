#include "SimulatorProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace {

// How often the wait for the listening line looks into a log file the simulator writes.
const int FILE_POLL_MS = 20;

// The simulator's first line once it accepts connections.
const QRegularExpression& ListeningLine() {
  static const QRegularExpression re(QStringLiteral("^listening (\\S+):(\\d+)$"));
  return re;
}

bool IsLoopback(const QString& address) {
  static const QRegularExpression re(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
  return re.match(address).hasMatch();
}

// Whether every --listen among the options (as "--listen ADDR" or "--listen=ADDR") names a
// loopback address.
bool ListensOnLoopbackOnly(const QStringList& options) {
  for (qsizetype i = 0; i < options.size(); ++i) {
    const QString& option = options.at(i);
    if (option == QLatin1String("--listen")) {
      if (!IsLoopback(options.value(i + 1))) return false;
    } else if (option.startsWith(QLatin1String("--listen="))) {
      if (!IsLoopback(option.mid(9))) return false;
    }
  }
  return true;
}

}  // namespace

TSimulatorProcess::TSimulatorProcess(QString program, TLogMode logMode)
    : FProgram(std::move(program)), FLogMode(logMode) {
  QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &FProcess,
                   [this] { ReadLines(); });
  FProcess.setProcessChannelMode(logMode == LOG_PRINT ? QProcess::ForwardedErrorChannel
                                                      : QProcess::MergedChannels);
#ifdef Q_OS_LINUX
  // The simulator ends with this program, also when this program is killed.
  FProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

TSimulatorProcess::~TSimulatorProcess() {
  Stop();
}

TSimulatorProcess::TStartError TSimulatorProcess::Start(int port, const QStringList& options,
                                                        int timeoutMs) {
  Stop();
  FLines.clear();
  FAddress.clear();
  FPort = 0;
  FListening = false;
  if (!ListensOnLoopbackOnly(options)) return START_NOT_LOOPBACK;
  if (FLogMode == LOG_FILE) {
    QFile file(FLogFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return START_NO_LOG_FILE;
    FLogFileRead = 0;
    FProcess.setStandardOutputFile(FLogFile, QIODevice::Append);
  }

  const QDeadlineTimer deadline(timeoutMs);
  FProcess.start(FProgram, QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("--port"), QString::number(port)} +
                               options);
  if (!FProcess.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
    Stop();
    return START_NO_PROGRAM;
  }

  // The event loop runs until the listening line, the simulator's end or the deadline.
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &loop, [this, &loop] {
    if (FListening) loop.quit();
  });
  QObject::connect(&FProcess, &QProcess::finished, &loop, &QEventLoop::quit);
  // The simulator writes a log file itself: it is read while the wait lasts.
  QTimer filePoll;
  if (FLogMode == LOG_FILE) {
    QObject::connect(&filePoll, &QTimer::timeout, &loop, [this, &loop] {
      ReadLogFile();
      if (FListening) loop.quit();
    });
    filePoll.start(FILE_POLL_MS);
  }
  if (!FListening && IsRunning()) {
    timer.start(static_cast<int>(deadline.remainingTime()));
    loop.exec();
  }
  if (FLogMode == LOG_FILE) ReadLogFile();
  if (!FListening) {
    Stop();
    return START_NOT_LISTENING;
  }
  if (!IsLoopback(FAddress)) {
    Stop();
    return START_NOT_LOOPBACK;
  }
  return START_OK;
}

bool TSimulatorProcess::WaitForExit(int ms) {
  const bool ended = FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(ms);
  ReadLines();
  return ended;
}

void TSimulatorProcess::Stop(int ms) {
  if (FProcess.state() != QProcess::NotRunning) {
    FProcess.terminate();
    if (!FProcess.waitForFinished(ms)) {
      FProcess.kill();
      FProcess.waitForFinished(ms);
    }
  }
  ReadLines();
}

void TSimulatorProcess::ReadLines() {
  while (FProcess.canReadLine())
    TakeLine(FProcess.readLine());
  // A last line without its end, once the simulator has ended.
  if (FProcess.state() == QProcess::NotRunning && FProcess.bytesAvailable() > 0)
    TakeLine(FProcess.readAll());
}

void TSimulatorProcess::ReadLogFile() {
  QFile file(FLogFile);
  if (FListening || !file.open(QIODevice::ReadOnly) || !file.seek(FLogFileRead)) return;
  while (!FListening) {
    const QByteArray line = file.readLine();
    if (!line.endsWith('\n')) break;  // a line still being written is read again next time
    FLogFileRead += line.size();
    TakeLine(line);
  }
}

void TSimulatorProcess::TakeLine(const QByteArray& bytes) {
  QByteArray line = bytes;
  while (line.endsWith('\n') || line.endsWith('\r'))
    line.chop(1);
  if (!FListening) {
    const QRegularExpressionMatch match = ListeningLine().match(QString::fromUtf8(line));
    if (match.hasMatch()) {
      FListening = true;
      FAddress = match.captured(1);
      FPort = match.captured(2).toInt();
    }
  }
  switch (FLogMode) {
    case LOG_KEEP:
      FLines << QString::fromUtf8(line);
      break;
    case LOG_PRINT:
      std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      break;
    case LOG_FILE:  // written by the simulator
    case LOG_DROP:
      break;
  }
}
