// One running copy of the program per user: a second start finds the first over a local socket,
// asks it to bring its window forward and ends, so no two copies can switch the heater.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: the local server's name, as NameFor gives it (tests use a path of their own, so they
  // never meet the user's running program).
  explicit TSingleInstance(QString name, QObject* parent = nullptr);
  ~TSingleInstance() override;

  enum TStart {
    START_FIRST,          // no other copy runs: this one now answers under the name
    START_OTHER_RUNNING,  // another copy runs and was asked to show its window: end this one
    START_FAILED          // the name could not be taken (error says why): run without the guard
  };
  // Looks for a copy answering under the name. One that accepts the connection is asked to show
  // its window. None: a socket left behind by a copy that crashed is removed, and this one
  // listens. Every wait is bounded (a second at most for the connect and the message, three for
  // another copy starting at the same moment).
  TStart Start(QString* error = nullptr);

  // The name for this user under key ("TepoSauna", or a demo's key): a socket in the user's
  // runtime folder ($XDG_RUNTIME_DIR) where there is one, else in the temporary folder with the
  // user's id in its name; on Windows a pipe named with the user's name.
  static QString NameFor(const QString& key);

  QString Name() const { return FName; }

  // The line a second copy sends.
  static constexpr const char* SHOW_REQUEST = "TepoSauna show\n";

 signals:
  // Another start of the program asked for the window.
  void ShowRequested();

 private:
  bool AskRunningToShow(QString* error, bool* busy);
  void Accept();
  void Read(QLocalSocket* socket);

  QString FName;
  QLocalServer* FServer = nullptr;
};
