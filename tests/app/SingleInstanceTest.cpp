// One copy of the program per data folder: a second start reaches the first and asks for its
// window, one that cannot reach it (another runtime folder) is refused, a socket left by a crashed
// copy does not block the next start, and copies under different names (the program, a demo, a
// test) never see each other. Every name and folder lies in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "SingleInstance.h"
#include "WaitFor.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace {

// Counts the requests for the window a copy gets.
struct ShowCount {
  explicit ShowCount(TSingleInstance& instance) {
    QObject::connect(&instance, &TSingleInstance::ShowRequested, [this] { ++count; });
  }
  int count = 0;
};

// Sets an environment variable for a scope (unsets it for no value), as another session has it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<QString>& value)
      : FName(name), FSaved(qgetenv(name)) {
    if (value)
      qputenv(name, QFile::encodeName(*value));
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (FSaved.isNull())
      qunsetenv(FName);
    else
      qputenv(FName, FSaved);
  }

 private:
  const char* FName;
  QByteArray FSaved;
};

TEST(SingleInstance, ASecondStartAsksTheFirstForItsWindowAndTheNameIsFreedAtItsEnd) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("TepoSauna.socket"));
  {
    TSingleInstance first(name);
    ShowCount shown(first);
    ASSERT_EQ(first.Start(), TSingleInstance::START_FIRST);

    for (int start = 1; start <= 2; ++start) {
      TSingleInstance second(name);
      EXPECT_EQ(second.Start(), TSingleInstance::START_OTHER_RUNNING);
      EXPECT_TRUE(WaitFor([&] { return shown.count == start; }));
    }
  }
  // A copy that ended the normal way leaves nothing behind.
  EXPECT_FALSE(QFileInfo::exists(name));
  TSingleInstance next(name);
  EXPECT_EQ(next.Start(), TSingleInstance::START_FIRST);
}

TEST(SingleInstance, DifferentNamesDoNotSeeEachOther) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TSingleInstance program(dir.filePath(QStringLiteral("TepoSauna.socket")));
  TSingleInstance demo(dir.filePath(QStringLiteral("TepoSauna-demo-1.socket")));
  ShowCount programShown(program);
  ShowCount demoShown(demo);
  ASSERT_EQ(program.Start(), TSingleInstance::START_FIRST);
  ASSERT_EQ(demo.Start(), TSingleInstance::START_FIRST);

  TSingleInstance again(demo.Name());
  EXPECT_EQ(again.Start(), TSingleInstance::START_OTHER_RUNNING);
  EXPECT_TRUE(WaitFor([&] { return demoShown.count == 1; }));
  EXPECT_EQ(programShown.count, 0);
}

#ifdef Q_OS_UNIX
// A copy that crashed leaves its socket file with nobody listening: the next start takes the
// name over, and a start after that finds the new copy.
TEST(SingleInstance, ASocketLeftByACrashedCopyIsTakenOver) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("TepoSauna.socket"));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(name);
  std::memcpy(address.sun_path, path.constData(), path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // as at a crash: the file stays, nobody accepts on it
  ASSERT_TRUE(QFileInfo::exists(name));

  TSingleInstance restarted(name);
  ShowCount shown(restarted);
  QString error;
  ASSERT_EQ(restarted.Start(&error), TSingleInstance::START_FIRST) << error.toStdString();
  TSingleInstance second(name);
  EXPECT_EQ(second.Start(), TSingleInstance::START_OTHER_RUNNING);
  EXPECT_TRUE(WaitFor([&] { return shown.count == 1; }));
}

// The user's name is the socket in the runtime folder when there is one; without one, the shared
// temporary folder gets a name with the user's id in it.
TEST(SingleInstance, TheNameIsTheUsersOwn) {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  EXPECT_EQ(TSingleInstance::NameFor(QStringLiteral("TepoSauna")),
            runtime.filePath(QStringLiteral("TepoSauna.socket")));
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(TSingleInstance::NameFor(QStringLiteral("TepoSauna")),
            QDir::temp().filePath(QStringLiteral("TepoSauna-%1.socket").arg(::getuid())));
  if (saved.isNull())
    qunsetenv("XDG_RUNTIME_DIR");
  else
    qputenv("XDG_RUNTIME_DIR", saved);
}
#endif

// A copy from another session (no runtime folder, another temporary folder) cannot reach the
// first copy's name, yet on the same data folder it is refused; one on another data folder runs.
// From the first copy's runtime folder a start still brings its window forward, and once it ends
// the folder is free.
TEST(SingleInstance, OneCopyPerDataFolderWhateverTheRuntimeFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString data = dir.filePath(QStringLiteral("data"));
  const QString runtime = dir.filePath(QStringLiteral("run"));
  const QString otherTemp = dir.filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkpath(runtime) && QDir().mkpath(otherTemp));
  ScopedEnv sessionRuntime("XDG_RUNTIME_DIR", runtime);

  std::unique_ptr<TSingleInstance> first = TSingleInstance::ForDataFolder(data);
  ShowCount shown(*first);
  EXPECT_FALSE(first->HoldsLock());  // not taken yet: a plan sends nothing
  ASSERT_EQ(first->Start(), TSingleInstance::START_FIRST);
  EXPECT_TRUE(first->HoldsLock());

  {
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tempOfItsOwn("TMPDIR", otherTemp);
    std::unique_ptr<TSingleInstance> second = TSingleInstance::ForDataFolder(data);
    EXPECT_NE(second->Name(), first->Name());
    QString error;
    EXPECT_EQ(second->Start(&error), TSingleInstance::START_REFUSED);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(data))) << error.toStdString();
    EXPECT_FALSE(second->HoldsLock());
    EXPECT_TRUE(first->HoldsLock());

    std::unique_ptr<TSingleInstance> otherData =
        TSingleInstance::ForDataFolder(dir.filePath(QStringLiteral("other")));
    EXPECT_EQ(otherData->Start(), TSingleInstance::START_FIRST);
  }
  std::unique_ptr<TSingleInstance> again = TSingleInstance::ForDataFolder(data);
  EXPECT_EQ(again->Start(), TSingleInstance::START_OTHER_RUNNING);
  EXPECT_TRUE(WaitFor([&] { return shown.count == 1; }));

  // A lock file taken away from under the running copy: it no longer holds the plan.
  const QString lockFile = TSingleInstance::LockFileIn(data);
  const QString aside = lockFile + QStringLiteral(".aside");
  ASSERT_TRUE(QFile::rename(lockFile, aside));
  EXPECT_FALSE(first->HoldsLock());
  ASSERT_TRUE(QFile::rename(aside, lockFile));
  EXPECT_TRUE(first->HoldsLock());

  first.reset();
  EXPECT_FALSE(QFileInfo::exists(TSingleInstance::LockFileIn(data)));
  ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tempOfItsOwn("TMPDIR", otherTemp);
  EXPECT_EQ(TSingleInstance::ForDataFolder(data)->Start(), TSingleInstance::START_FIRST);
}

TEST(SingleInstance, ANameThatCannotBeTakenIsAFailureWithItsReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TSingleInstance instance(dir.filePath(QStringLiteral("no-such-folder/TepoSauna.socket")));
  QString error;
  EXPECT_EQ(instance.Start(&error), TSingleInstance::START_FAILED);
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
