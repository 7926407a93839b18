// The controller simulator (TepoSaunaSim) as a child process on a loopback address: started,
// waited for until it accepts connections, its log lines taken care of, and stopped. The demo,
// the tests and the benchmark start it through this class.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class TSimulatorProcess {
 public:
  // What becomes of the simulator's log (its standard output, line by line).
  enum TLogMode {
    LOG_KEEP,   // kept in Lines(), standard error too
    LOG_PRINT,  // written to this program's standard output; standard error passes through
    LOG_FILE,   // written by the simulator itself into the file given to SetLogFile, standard
                // error too, so the file is whole however this program ends
    LOG_DROP    // read and dropped, standard error too
  };
  // Why Start failed.
  enum TStartError {
    START_OK,
    START_NO_PROGRAM,     // the program could not be run
    START_NO_LOG_FILE,    // the log file could not be created
    START_NOT_LISTENING,  // it ended, or did not listen in time
    START_NOT_LOOPBACK    // the options name an address outside 127.0.0.0/8 (not started), or it
                          // listened on one (stopped again)
  };

  static constexpr int START_TIMEOUT_MS = 10000;
  static constexpr int STOP_TIMEOUT_MS = 5000;

  explicit TSimulatorProcess(QString program, TLogMode logMode = LOG_KEEP);
  // Stops the simulator.
  ~TSimulatorProcess();
  TSimulatorProcess(const TSimulatorProcess&) = delete;
  TSimulatorProcess& operator=(const TSimulatorProcess&) = delete;

  // The file of LOG_FILE, replaced at each Start.
  void SetLogFile(const QString& path) { FLogFile = path; }
  const QString& LogFile() const { return FLogFile; }

  // Starts the simulator on 127.0.0.1:port (0: a port the system picks) with further options
  // (a later --listen of another loopback address wins) and runs the event loop until it logs
  // that it listens, at most timeoutMs. A shown window goes on meanwhile. START_OK when it
  // listens; otherwise it is not running any more.
  TStartError Start(int port, const QStringList& options = {}, int timeoutMs = START_TIMEOUT_MS);

  // The address and port it listens on, once started.
  const QString& Address() const { return FAddress; }
  int Port() const { return FPort; }
  bool IsRunning() const { return FProcess.state() != QProcess::NotRunning; }

  // The log lines so far, without their line ends (LOG_KEEP only).
  const QStringList& Lines() const { return FLines; }

  // Asks it to end (SIGTERM: it logs "stopped signal" and ends).
  void Terminate() { FProcess.terminate(); }
  // Waits, at most ms, for it to end by itself; false on time-out. Its last lines are taken
  // care of.
  bool WaitForExit(int ms);
  // Asks it to end, kills it when it has not ended after ms, and takes care of its last lines.
  void Stop(int ms = STOP_TIMEOUT_MS);
  int ExitCode() const { return FProcess.exitCode(); }
  QProcess::ExitStatus ExitStatus() const { return FProcess.exitStatus(); }

 private:
  void ReadLines();
  void ReadLogFile();
  void TakeLine(const QByteArray& line);

  QString FProgram;
  TLogMode FLogMode;
  QString FLogFile;
  qint64 FLogFileRead = 0;  // what the wait for the listening line has read of the file
  QProcess FProcess;
  QStringList FLines;
  QString FAddress;
  int FPort = 0;
  bool FListening = false;
};
