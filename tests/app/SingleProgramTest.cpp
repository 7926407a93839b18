// The program runs once per data folder: a second start ends at once and leaves the first
// running, one from another session (another runtime folder) is refused, a copy on other data and
// a demo in a folder of its own run beside it, a lock left by a killed copy is taken over, and the
// session's end (SIGTERM) still ends the first and frees its name. The user's runtime, data and
// configuration folders are the test's own, so the test never meets a program the user runs, and
// the settings name only the loopback address with polling off.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "WaitFor.h"

namespace {

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class SingleProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The user's own, as a runtime folder is.
    ASSERT_TRUE(QDir().mkpath(runtime()));
    ASSERT_TRUE(
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A copy of the program with its settings beside it.
    program = dir.filePath(QStringLiteral("TepoSauna"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEPO_APP_PATH), program));
    QFile settings(dir.filePath(QStringLiteral("TepoSauna_Config.xml")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TepoSauna_Config>\n"
        "  <Records>5</Records>\n  <ServerTCP-IP>127.0.0.1</ServerTCP-IP>\n"
        "  <ServerTCP-Port>1</ServerTCP-Port>\n  <ServerTCP-ConstIP>1</ServerTCP-ConstIP>\n"
        "  <ServerTCP-AutoIP>0</ServerTCP-AutoIP>\n"
        "  <ServerTCP-ConnectAuto>0</ServerTCP-ConnectAuto>\n</TepoSauna_Config>\n");
  }

  QString runtime() const { return dir.filePath(QStringLiteral("run")); }
  // The program's lock in the data folder under dataHome.
  QString LockIn(const QString& dataHome) const {
    return QDir(dataHome).filePath(QStringLiteral("TepoSauna/TepoSauna.lock"));
  }
  QString lock() const { return LockIn(dir.filePath(QStringLiteral("data"))); }
  // The sockets the program answers under in the runtime folder.
  QStringList Sockets() const {
    return QDir(runtime()).entryList({QStringLiteral("TepoSauna*.socket")}, QDir::System);
  }

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    return env;
  }
  // The environment of another session of the user: no runtime folder, a temporary folder of
  // its own.
  QProcessEnvironment OtherSession() const {
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    env.insert(QStringLiteral("TMPDIR"), temp);
    return env;
  }

  // Starts the program (the demo: the one in the build tree, beside its simulator).
  void Start(QProcess& app, const QStringList& arguments, const QString& path = {}) {
    Start(app, arguments, Environment(), path);
  }
  void Start(QProcess& app, const QStringList& arguments, const QProcessEnvironment& env,
             const QString& path = {}) {
    app.setProcessEnvironment(env);
    app.start(path.isEmpty() ? program : path, arguments);
    ASSERT_TRUE(app.waitForStarted(10000));
  }

  // Starts the program to run for a minute and waits until it holds its lock and answers.
  void StartFirst(QProcess& app) {
    Start(app, {QStringLiteral("--quit-after"), QStringLiteral("60000")});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(lock()) && !Sockets().isEmpty(); }, 20000))
        << app.readAllStandardError().toStdString();
  }

  // Waits for app to end by itself within ms; kills it otherwise.
  static bool Ends(QProcess& app, int ms) {
    if (app.waitForFinished(ms)) return true;
    app.kill();
    app.waitForFinished(5000);
    return false;
  }

  static void Stop(QProcess& app) {
    app.kill();
    app.waitForFinished(5000);
  }

  QTemporaryDir dir;
  QString program;
};

TEST_F(SingleProgramTest, ASecondStartEndsAtOnceAndADemoRunsBeside) {
  QProcess first;
  StartFirst(first);

  QProcess second;
  Start(second, {});
  ASSERT_TRUE(Ends(second, 20000)) << "the second start did not end by itself";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);

  // The demo's simulated sauna is a sauna of its own: its window comes up and polls it.
  QProcess demo;
  const QString log = dir.filePath(QStringLiteral("sim.log"));
  Start(demo,
        {QStringLiteral("--demo"), QStringLiteral("--demo-log"), log,
         QStringLiteral("--quit-after"), QStringLiteral("3000")},
        QStringLiteral(TEPO_APP_PATH));
  ASSERT_TRUE(Ends(demo, 30000)) << "the demo did not end";
  EXPECT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
  EXPECT_TRUE(ReadAll(log).contains(QStringLiteral(" connected"))) << ReadAll(log).toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);

#ifdef Q_OS_UNIX
  first.terminate();  // SIGTERM, as at the end of the session
  ASSERT_TRUE(Ends(first, 20000)) << "the program did not end on SIGTERM";
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  EXPECT_TRUE(Sockets().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(lock()));
#endif
}

// Both copies would carry out the plan in the data folder: one from another session is refused
// and says why; a copy on other data runs beside, even from the same runtime folder.
TEST_F(SingleProgramTest, ACopyFromAnotherSessionOnTheSameDataIsRefusedOneOnOtherDataRuns) {
  QProcess first;
  StartFirst(first);

  QProcess second;
  Start(second, {QStringLiteral("--lang"), QStringLiteral("en")}, OtherSession());
  ASSERT_TRUE(Ends(second, 20000)) << "the copy from another session was not refused";
  const QString error = QString::fromLocal8Bit(second.readAllStandardError());
  EXPECT_EQ(second.exitCode(), 1) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("already runs with the data folder")))
      << error.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);

  QProcess otherData;
  QProcessEnvironment env = Environment();
  const QString otherHome = dir.filePath(QStringLiteral("data2"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), otherHome);
  Start(otherData, {QStringLiteral("--quit-after"), QStringLiteral("60000")}, env);
  EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(LockIn(otherHome)); }, 20000))
      << otherData.readAllStandardError().toStdString();
  EXPECT_EQ(otherData.state(), QProcess::Running);
  EXPECT_EQ(first.state(), QProcess::Running);
  Stop(otherData);
  Stop(first);
}

// A copy killed outright leaves its lock: the next start, from another session, takes it over.
TEST_F(SingleProgramTest, TheLockOfAKilledCopyIsTakenOver) {
  QProcess killed;
  StartFirst(killed);
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(5000));
  ASSERT_TRUE(QFileInfo::exists(lock()));

  QProcess next;
  Start(next, {QStringLiteral("--quit-after"), QStringLiteral("60000")}, OtherSession());
  EXPECT_TRUE(WaitFor(
      [&] {
        QFile file(lock());
        return file.open(QIODevice::ReadOnly) &&
               file.readLine().trimmed().toLongLong() == next.processId();
      },
      20000))
      << next.readAllStandardError().toStdString();
  EXPECT_EQ(next.state(), QProcess::Running);
  Stop(next);
}

}  // namespace
