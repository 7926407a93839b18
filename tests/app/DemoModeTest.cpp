// The program's demo mode with its folder, port and log options, as scripts/run.sh runs it: the
// simulator's log lands in the file, the window polls it, and the settings file in the demo's
// folder names it. Further options reach the simulator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs the program's demo for four seconds with the given options, its folders in dir.
void RunDemo(QProcess& app, const QTemporaryDir& dir, const QStringList& options) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  app.setProcessEnvironment(env);
  app.start(QStringLiteral(TEPO_APP_PATH),
            QStringList{QStringLiteral("--demo")} + options +
                QStringList{QStringLiteral("--quit-after"), QStringLiteral("4000")});
  ASSERT_TRUE(app.waitForStarted(10000));
  if (!app.waitForFinished(30000)) {
    app.kill();
    app.waitForFinished(5000);
    FAIL() << "the program did not end";
  }
  EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

TEST(DemoMode, KeepsItsFolderAndLogsTheSimulatorToTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString demoDir = dir.filePath(QStringLiteral("demo/nested"));
  const QString log = dir.filePath(QStringLiteral("sim.log"));

  QProcess app;
  RunDemo(app, dir,
          {QStringLiteral("--demo-dir"), demoDir, QStringLiteral("--demo-port"),
           QStringLiteral("0"), QStringLiteral("--demo-log"), log});
  if (HasFatalFailure()) return;

  const QStringList lines = ReadAll(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QRegularExpressionMatch listening =
      QRegularExpression(QStringLiteral("^listening 127\\.0\\.0\\.1:(\\d+)$"))
          .match(lines.value(0));
  ASSERT_TRUE(listening.hasMatch()) << lines.join('\n').toStdString();
  const QRegularExpression connected(QStringLiteral("^client 127\\.0\\.0\\.1:\\d+ connected$"));
  EXPECT_EQ(lines.filter(connected).size(), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("stopped signal"));
  // Nothing of the simulator's log on the program's own output.
  EXPECT_FALSE(QString::fromUtf8(app.readAllStandardOutput()).contains(QLatin1String("listening")));

  const QString settings = ReadAll(QDir(demoDir).filePath(QStringLiteral("TepoSauna_Config.xml")));
  EXPECT_TRUE(settings.contains(QStringLiteral("<ServerTCP-IP>127.0.0.1</ServerTCP-IP>")))
      << settings.toStdString();
  EXPECT_TRUE(settings.contains(
      QStringLiteral("<ServerTCP-Port>%1</ServerTCP-Port>").arg(listening.captured(1))))
      << settings.toStdString();
  // The user's own folders stay untouched.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config"))));
}

// --demo-sim-args: here the simulator closes the connection after every answer, as some
// gateways do, and the window still polls it.
TEST(DemoMode, PassesFurtherOptionsToTheSimulator) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath(QStringLiteral("sim.log"));
  QProcess app;
  RunDemo(app, dir,
          {QStringLiteral("--demo-log"), log, QStringLiteral("--demo-sim-args"),
           QStringLiteral("--close-after-reply --delay-ms 20")});
  if (HasFatalFailure()) return;

  const QStringList lines = ReadAll(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_GE(lines.filter(QStringLiteral("closed after the answer")).size(), 3)
      << lines.join('\n').toStdString();
}

}  // namespace
