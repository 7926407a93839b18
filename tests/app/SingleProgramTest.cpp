// The program runs once per user: a second start ends at once and leaves the first running, a
// demo in a folder of its own runs beside it, and the session's end (SIGTERM) still ends the
// first and frees its name. The user's runtime folder is the test's own, so the test never meets
// a program the user runs, and the settings name only the loopback address with polling off.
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

  // Starts the program (the demo: the one in the build tree, beside its simulator).
  void Start(QProcess& app, const QStringList& arguments, const QString& path = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    app.setProcessEnvironment(env);
    app.start(path.isEmpty() ? program : path, arguments);
    ASSERT_TRUE(app.waitForStarted(10000));
  }

  // Waits for app to end by itself within ms; kills it otherwise.
  static bool Ends(QProcess& app, int ms) {
    if (app.waitForFinished(ms)) return true;
    app.kill();
    app.waitForFinished(5000);
    return false;
  }

  QTemporaryDir dir;
  QString program;
};

TEST_F(SingleProgramTest, ASecondStartEndsAtOnceAndADemoRunsBeside) {
  QProcess first;
  Start(first, {QStringLiteral("--quit-after"), QStringLiteral("60000")});
  const QString socket = QDir(runtime()).filePath(QStringLiteral("TepoSauna.socket"));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); }, 20000))
      << first.readAllStandardError().toStdString();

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
  EXPECT_FALSE(QFileInfo::exists(socket));
#endif
}

}  // namespace
