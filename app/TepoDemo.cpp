#include "TepoDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "ConnectionSettings.h"

namespace {

const char* const SIM_NAME = "TepoSaunaSim";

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

}  // namespace

TTepoDemo::TTepoDemo(TTepoDemoOptions options) : FOptions(std::move(options)) {
  FElapsed.start();
  if (!FOptions.dir.isEmpty()) FDir = QDir(FOptions.dir).absolutePath();
}

QString TTepoDemo::DataDir() const {
  // A folder kept between runs gives the history a folder of its own beside the settings file;
  // a temporary folder holds both.
  return FOptions.dir.isEmpty() ? FDir : QDir(FDir).filePath(QStringLiteral("data"));
}

bool TTepoDemo::Start(QString& error) {
  if (FOptions.dir.isEmpty()) {
    FTemporaryDir = std::make_unique<QTemporaryDir>();
    if (!FTemporaryDir->isValid()) {
      error = QCoreApplication::translate("TepoSauna",
                                          "Nie można utworzyć folderu na ustawienia pokazu: ") +
              FTemporaryDir->errorString();
      return false;
    }
    FDir = FTemporaryDir->path();
  } else if (!QDir().mkpath(FDir)) {
    error = QCoreApplication::translate("TepoSauna",
                                        "Nie można utworzyć folderu na ustawienia pokazu: ") +
            QDir::toNativeSeparators(FDir);
    return false;
  }

  const QString sim = SimulatorPath();
  if (sim.isEmpty()) {
    error = QCoreApplication::translate(
                "TepoSauna", "Symulator sterownika %1 nie jest zainstalowany obok programu.")
                .arg(QLatin1String(SIM_NAME));
    return false;
  }
  const bool toFile = !FOptions.logFile.isEmpty();
  FSim = std::make_unique<TSimulatorProcess>(
      sim, toFile ? TSimulatorProcess::LOG_FILE : TSimulatorProcess::LOG_PRINT);
  if (toFile) FSim->SetLogFile(FOptions.logFile);
  // Four times real time: a heat-up takes about four minutes, long enough to watch the window
  // estimate it. No window exists yet: the wait for the simulator holds up nothing.
  switch (FSim->Start(
      FOptions.port,
      QStringList{QStringLiteral("--speed"), QString::number(SPEED)} + FOptions.simArgs)) {
    case TSimulatorProcess::START_OK:
      break;
    case TSimulatorProcess::START_NO_LOG_FILE:
      error = QCoreApplication::translate("TepoSauna", "Nie można zapisać dziennika symulatora: ") +
              QDir::toNativeSeparators(FOptions.logFile);
      return false;
    default:
      error = QCoreApplication::translate("TepoSauna", "Symulator sterownika %1 nie uruchomił się.")
                  .arg(sim);
      if (FOptions.port != 0)
        error +=
            QLatin1Char(' ') + QCoreApplication::translate("TepoSauna", "Może port %1 jest zajęty?")
                                   .arg(FOptions.port);
      if (toFile) {
        // What it said is in its log file.
        QFile log(FOptions.logFile);
        if (log.open(QIODevice::ReadOnly | QIODevice::Text))
          error += QLatin1Char('\n') + QString::fromUtf8(log.readAll()).trimmed();
      }
      return false;
  }

  // The window reads this file as it starts and writes its connection page back at the end.
  const QString settings = QDir(FDir).filePath(QLatin1String(TConnectionSettings::FILE_NAME));
  if (!WriteLoopbackSettings(settings, FSim->Port())) {
    error = QCoreApplication::translate("TepoSauna", "Nie można zapisać ustawień pokazu: ") +
            QDir::toNativeSeparators(settings);
    return false;
  }
  return true;
}

std::function<QDateTime()> TTepoDemo::SaunaClock() const {
  return [this] { return FStart.addMSecs(FElapsed.elapsed() * SPEED); };
}

std::function<qint64()> TTepoDemo::SteadyClock() const {
  return [this] { return FElapsed.elapsed() * SPEED; };
}
