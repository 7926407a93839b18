#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Bounds of the waits: the connect and the message to a running copy, another copy starting at
// the same moment, a copy about to free the lock of its data folder, and a connection that says
// nothing.
constexpr int CONNECT_MS = 1000;
constexpr int WRITE_MS = 1000;
constexpr int LOCK_MS = 3000;
constexpr int LOCK_FREED_MS = 1000;
constexpr int IDLE_CONNECTION_MS = 2000;
// Longer lines are no request of the program's.
constexpr qint64 MAX_LINE = 64;

// The lock that keeps two copies starting at the same moment from both taking the name: beside
// the socket, or in the temporary folder for a pipe name.
QString LockPath(const QString& name) {
  const QString file = name + QStringLiteral(".lock");
  return QDir::isAbsolutePath(name) ? file : QDir::temp().filePath(file);
}

}  // namespace

TSingleInstance::TSingleInstance(QString name, QString lockFile, QObject* parent)
    : QObject(parent), FName(std::move(name)), FLockFile(std::move(lockFile)) {}

TSingleInstance::~TSingleInstance() {
  // Closing removes the socket file, so the next start finds no stale one.
  if (FServer) FServer->close();
}

std::unique_ptr<TSingleInstance> TSingleInstance::ForDataFolder(const QString& folder) {
  QDir().mkpath(folder);
  return std::make_unique<TSingleInstance>(NameFor(KeyFor(folder)), LockFileIn(folder));
}

QString TSingleInstance::KeyFor(const QString& folder) {
  QString path = QFileInfo(folder).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_WIN
  path = path.toLower();  // one folder however its name is written
#endif
  return QStringLiteral("TepoSauna-") +
         QString::fromLatin1(
             QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString TSingleInstance::LockFileIn(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("TepoSauna.lock"));
}

QString TSingleInstance::NameFor(const QString& key) {
#ifdef Q_OS_WIN
  // Pipe names are seen by every user of the machine: the user's name keeps them apart.
  QString user = qEnvironmentVariable("USERNAME");
  user.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return key + QLatin1Char('-') + user;
#else
  // The runtime folder belongs to the user alone; the temporary folder is shared, so there the
  // user's id goes into the name.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
    return QDir(runtime).filePath(key + QStringLiteral(".socket"));
#ifdef Q_OS_UNIX
  const QString user = QString::number(::getuid());
#else
  const QString user = qEnvironmentVariable("USER");
#endif
  return QDir::temp().filePath(key + QLatin1Char('-') + user + QStringLiteral(".socket"));
#endif
}

bool TSingleInstance::AskRunningToShow(QString* error, bool* busy) {
  *busy = false;
  QLocalSocket socket;
  socket.connectToServer(FName);
  if (!socket.waitForConnected(CONNECT_MS)) {
    // Nothing there, or a socket nobody answers on any more: the name is free. A copy that does
    // not even accept the connection still holds it.
    *busy = socket.error() == QLocalSocket::SocketTimeoutError;
    if (*busy && error)
      *error = tr("Inna kopia programu działa, ale nie odpowiada (%1).").arg(FName);
    return false;
  }
  socket.write(SHOW_REQUEST);
  if (!socket.waitForBytesWritten(WRITE_MS) && socket.bytesToWrite() > 0 && error)
    *error = tr("Inna kopia programu działa, ale nie przyjęła prośby o okno (%1).").arg(FName);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(WRITE_MS);
  return true;
}

TSingleInstance::TStart TSingleInstance::Start(QString* error) {
  QLockFile lock(LockPath(FName));
  // Without the lock (a copy stuck while starting) the check goes on all the same.
  lock.tryLock(LOCK_MS);

  bool busy = false;
  if (AskRunningToShow(error, &busy) || busy) return START_OTHER_RUNNING;
  const TStart locked = TakeLock(error);
  if (locked == START_REFUSED) return locked;

  // A copy that crashed left its socket file behind: nobody accepted on it, so it goes.
  QLocalServer::removeServer(FName);
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FServer->listen(FName)) {
    if (error) {
      if (!error->isEmpty()) *error += QLatin1Char('\n');
      *error += tr("Nie można zająć nazwy %1 (%2); program działa bez ochrony przed drugą kopią.")
                    .arg(FName, FServer->errorString());
    }
    delete FServer;
    FServer = nullptr;
    return START_FAILED;
  }
  connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
  return locked;
}

TSingleInstance::TStart TSingleInstance::TakeLock(QString* error) {
  if (FLockFile.isEmpty()) return START_FIRST;
  auto lock = std::make_unique<QLockFile>(FLockFile);
  // Stale is only the lock of a copy that no longer runs, however long a copy has been running
  // (by default an old lock counts as stale where the file system keeps no lock of its own).
  lock->setStaleLockTime(0);
  if (lock->tryLock(LOCK_FREED_MS)) {
    FLock = std::move(lock);
    return START_FIRST;
  }
  const QString folder = QDir::toNativeSeparators(QFileInfo(FLockFile).absolutePath());
  if (lock->error() != QLockFile::LockFailedError) {
    // Better a program guarded by its name alone than none at all.
    if (error)
      *error = tr("Nie można założyć blokady %1; program działa bez ochrony przed drugą kopią "
                  "uruchomioną z innym folderem uruchomieniowym.")
                   .arg(QDir::toNativeSeparators(FLockFile));
    return START_FAILED;
  }
  qint64 pid = 0;
  QString host;
  QString program;
  lock->getLockInfo(&pid, &host, &program);
  if (error)
    *error = tr("Inna kopia programu (proces %1) już działa z folderem danych %2, ale nie można "
                "jej poprosić o okno: uruchomiono ją z innym folderem uruchomieniowym, np. w "
                "innej sesji. Ta kopia się nie uruchomi, aby dwie kopie nie wykonywały jednego "
                "planu nagrzewania.")
                 .arg(pid)
                 .arg(folder);
  return START_REFUSED;
}

int TSingleInstance::StartOrExitStatus(const QString& otherRunning) {
  QString error;
  const TStart start = Start(&error);
  if (!error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(error));
  switch (start) {
    case START_FIRST:
    case START_FAILED:  // better a program with part of the guard than none at all
      return -1;
    case START_OTHER_RUNNING:
      std::fprintf(stderr, "%s\n", qPrintable(otherRunning));
      return 0;
    case START_REFUSED:
      return 1;
  }
  return -1;
}

bool TSingleInstance::HoldsLock() const {
  if (FLockFile.isEmpty()) return true;
  if (!FLock || !FLock->isLocked()) return false;
  qint64 pid = 0;
  QString host;
  QString program;
  return FLock->getLockInfo(&pid, &host, &program) && pid == QCoreApplication::applicationPid();
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that sends nothing is not kept.
    QTimer::singleShot(IDLE_CONNECTION_MS, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    Read(socket);
  }
}

void TSingleInstance::Read(QLocalSocket* socket) {
  if (!socket->canReadLine() && socket->bytesAvailable() < MAX_LINE) return;
  const QByteArray line = socket->readLine(MAX_LINE);
  socket->abort();
  socket->deleteLater();
  if (line == SHOW_REQUEST) emit ShowRequested();
}
