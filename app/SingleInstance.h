// One running copy of the program per data folder (the folder of the heat-up history and the
// plan): a second start finds the first over a local socket, asks it to bring its window forward
// and ends, so no two copies can carry out one plan. A copy that holds the folder's lock but
// cannot be reached (started with another runtime folder) still keeps a second start from
// running.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: the local server's name, as NameFor gives it (tests use a path of their own, so they
  // never meet the user's running program). lockFile: the lock the copy holds for its whole run,
  // as LockFileIn gives it; empty: none, the name alone guards.
  explicit TSingleInstance(QString name, QString lockFile = {}, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // The copy that acts on the data in folder (created when missing): it answers under the name
  // for a key made from the folder's canonical path, whatever the runtime folder, and holds the
  // lock file in it.
  static std::unique_ptr<TSingleInstance> ForDataFolder(const QString& folder);

  enum TStart {
    START_FIRST,          // no other copy runs: this one now answers under the name
    START_OTHER_RUNNING,  // another copy runs and was asked to show its window: end this one
    START_REFUSED,        // another copy holds the lock but cannot be reached: end this one
    START_FAILED          // the name or the lock could not be taken (error says why): run
                          // with what was taken
  };
  // Looks for a copy answering under the name. One that accepts the connection is asked to show
  // its window. None: the lock is taken (one left by a copy that was killed is taken over), a
  // socket left behind by a copy that crashed is removed, and this one listens. Every wait is
  // bounded (a second at most for the connect, the message and a lock about to be freed, three
  // for another copy starting at the same moment).
  TStart Start(QString* error = nullptr);
  // Start, with what it found said on the error output (`otherRunning` when another copy was
  // asked for its window): the exit status the program ends with (0: another copy runs and shows
  // itself; 1: refused), or -1 to run on (first, or with the part of the guard it could take).
  int StartOrExitStatus(const QString& otherRunning);

  // The name for this user under key: a socket in the user's runtime folder ($XDG_RUNTIME_DIR)
  // where there is one, else in the temporary folder with the user's id in its name; on Windows
  // a pipe named with the user's name.
  static QString NameFor(const QString& key);
  // The key of the copy that acts on the data in folder, which must exist: the program's name
  // with a hash of the folder's canonical path.
  static QString KeyFor(const QString& folder);
  // The lock file in folder.
  static QString LockFileIn(const QString& folder);

  QString Name() const { return FName; }
  // This copy holds its lock now: taken at the start and still naming this process (a lock file
  // removed or taken over since says no). True without a lock file to hold; false when it could
  // not be taken. Asked before a plan's heater command.
  bool HoldsLock() const;

  // The line a second copy sends.
  static constexpr const char* SHOW_REQUEST = "TepoSauna show\n";

 signals:
  // Another start of the program asked for the window.
  void ShowRequested();

 private:
  bool AskRunningToShow(QString* error, bool* busy);
  TStart TakeLock(QString* error);
  void Accept();
  void Read(QLocalSocket* socket);

  QString FName;
  QString FLockFile;
  std::unique_ptr<QLockFile> FLock;  // held while the copy runs
  QLocalServer* FServer = nullptr;
};
