// The demo: the bundled controller simulator on the loopback address and the window pointed
// at it, with a settings file of its own in a temporary folder, so that trying the app never
// changes the settings kept for a real sauna.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TTepoDemo {
 public:
  TTepoDemo() = default;
  // Stops the simulator.
  ~TTepoDemo();
  TTepoDemo(const TTepoDemo&) = delete;
  TTepoDemo& operator=(const TTepoDemo&) = delete;

  // Starts the simulator beside the program (or, in the build tree, in its own build folder) on
  // 127.0.0.1 at a port the system picks, and writes the demo's settings file naming it. Its
  // log goes to standard output. False with the reason in error when any of it fails.
  bool Start(QString& error);

  // The folder of the demo's settings file.
  QString SettingsDir() const { return FDir.path(); }

 private:
  void ForwardLog();

  QProcess FSim;
  QTemporaryDir FDir;
};
