// The demo: the bundled controller simulator on the loopback address and the window pointed
// at it, with a settings file of its own in a temporary folder (or in the folder the command line
// names), so that trying the app never changes the settings kept for a real sauna.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "SimulatorProcess.h"

class TMainWindow;

// What the command line says about the demo.
struct TTepoDemoOptions {
  // The folder of the demo's settings file and heat-up history, kept between runs (created when
  // missing); empty: a temporary folder, removed at the end.
  QString dir;
  // The simulator's port on 127.0.0.1; 0: one the system picks.
  int port = 0;
  // The file the simulator's log goes to (replaced at each start); empty: standard output.
  QString logFile;
  // Further options for the simulator, its fault options say ("--close-after-reply").
  QStringList simArgs;
};

class TTepoDemo {
 public:
  // How much faster than real time the simulated sauna runs.
  static constexpr int SPEED = 4;

  explicit TTepoDemo(TTepoDemoOptions options = {});
  TTepoDemo(const TTepoDemo&) = delete;
  TTepoDemo& operator=(const TTepoDemo&) = delete;

  // Starts the simulator beside the program (or, in the build tree, in its own build folder) on
  // 127.0.0.1 at the port of the options, SPEED times faster than real time, and writes the
  // demo's settings file naming it. False with the reason in error when any of it fails.
  bool Start(QString& error);

  // The folder of the demo's settings file.
  QString SettingsDir() const { return FDir; }
  // The folder of the simulated sauna's heat-up history; for a folder of the options known from
  // the start, before Start creates it.
  QString DataDir() const;
  // The simulated sauna's clock: from the demo's start it runs SPEED times faster than real
  // time, so the heat-up the window follows is timed in the sauna's minutes.
  std::function<QDateTime()> SaunaClock() const;
  // Its monotonic count, at the same pace.
  std::function<qint64()> SteadyClock() const;

  // Marks the window as the demo's, so that it is never taken for the real sauna: its caption
  // says so, and so does a mark at the top of its display.
  static void MarkWindow(TMainWindow& window);

 private:
  TTepoDemoOptions FOptions;
  std::unique_ptr<QTemporaryDir> FTemporaryDir;  // without a folder of the options
  QString FDir;
  std::unique_ptr<TSimulatorProcess> FSim;  // stopped at the end
  QDateTime FStart = QDateTime::currentDateTime();
  QElapsedTimer FElapsed;  // since FStart
};
