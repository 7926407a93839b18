#include "TepoDemo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>

#include "UTepoSauna.h"

namespace {

const char* const SIM_NAME = "TepoSaunaSim";
const int SIM_START_MS = 10000;

// The simulator: installed beside the program, or where the build tree puts it.
QString SimulatorPath() {
  const QString programDir = QCoreApplication::applicationDirPath();
  const QString name = QLatin1String(SIM_NAME);
  QString path = QStandardPaths::findExecutable(name, {programDir});
  if (path.isEmpty()) {
    path = QStandardPaths::findExecutable(
        name, {QDir(programDir).filePath(QStringLiteral("../tools/sauna-sim"))});
  }
  return path;
}

void PrintLine(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  if (!line.endsWith('\n')) std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

TTepoDemo::~TTepoDemo() {
  if (FSim.state() != QProcess::NotRunning) {
    FSim.terminate();
    if (!FSim.waitForFinished(3000)) {
      FSim.kill();
      FSim.waitForFinished(3000);
    }
  }
  ForwardLog();
}

bool TTepoDemo::Start(QString& error) {
  if (!FDir.isValid()) {
    error = QCoreApplication::translate("TepoSauna",
                                        "Nie można utworzyć folderu na ustawienia pokazu: ") +
            FDir.errorString();
    return false;
  }
  const QString sim = SimulatorPath();
  if (sim.isEmpty()) {
    error = QCoreApplication::translate(
                "TepoSauna", "Symulator sterownika %1 nie jest zainstalowany obok programu.")
                .arg(QLatin1String(SIM_NAME));
    return false;
  }

  FSim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Four times real time: a heat-up takes about four minutes, long enough to watch the window
  // estimate it.
  FSim.start(sim,
             {QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
              QStringLiteral("0"), QStringLiteral("--speed"), QStringLiteral("4")});
  // No window exists yet: waiting here for the simulator's first line holds up nothing.
  static const QRegularExpression listening(QStringLiteral("^listening 127\\.0\\.0\\.1:(\\d+)$"));
  int port = 0;
  const QDeadlineTimer deadline(SIM_START_MS);
  while (port == 0) {
    if (!FSim.canReadLine()) {
      if (!FSim.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
      continue;
    }
    const QByteArray line = FSim.readLine();
    PrintLine(line);
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(line).trimmed());
    if (match.hasMatch()) port = match.captured(1).toInt();
  }
  if (port == 0) {
    error = QCoreApplication::translate("TepoSauna", "Symulator sterownika %1 nie uruchomił się.")
                .arg(sim);
    return false;
  }
  QObject::connect(&FSim, &QProcess::readyReadStandardOutput, [this] { ForwardLog(); });

  // The window reads this file as it starts and writes its connection page back at the end.
  const QString settings =
      QDir(FDir.path()).filePath(QLatin1String(TTepoMainNavigation::SETTINGS_FILE));
  if (!WriteLoopbackSettings(settings, port)) {
    error = QCoreApplication::translate("TepoSauna", "Nie można zapisać ustawień pokazu: ") +
            QDir::toNativeSeparators(settings);
    return false;
  }
  return true;
}

void TTepoDemo::ForwardLog() {
  while (FSim.canReadLine())
    PrintLine(FSim.readLine());
  // A last line without its end when the simulator has ended.
  if (FSim.state() == QProcess::NotRunning && FSim.bytesAvailable() > 0) PrintLine(FSim.readAll());
}
