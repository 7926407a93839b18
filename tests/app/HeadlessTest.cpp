// The program without a window against the simulator on loopback, its room heating 60 times
// faster than real time and the program's sauna clock running as fast: started as
// `TepoSauna --headless`, it makes the plan given on the command line, switches the heater on
// exactly once at the start, never has the widget library in its memory, says what it does in
// the chosen language, and ends on SIGTERM by saving. A second run takes the kept plan up again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "ConnectionSettings.h"
#include "SimProcess.h"
#include "WaitFor.h"

namespace {

constexpr int SPEED = 60;

// The program as a child process, its output lines collected from the event loop.
class THeadless {
 public:
  THeadless(const QTemporaryDir& dir, const QStringList& options) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    FProcess.setProcessEnvironment(env);
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, [this] {
      while (FProcess.canReadLine())
        lines << QString::fromUtf8(FProcess.readLine()).trimmed();
    });
    FProcess.start(QStringLiteral(TEPO_APP_PATH),
                   QStringList{QStringLiteral("--headless"), QStringLiteral("--lang"),
                               QStringLiteral("en"), QStringLiteral("--settings-dir"), dir.path(),
                               QStringLiteral("--sauna-speed"), QString::number(SPEED)} +
                       options);
  }
  ~THeadless() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
  }

  bool Started() { return FProcess.waitForStarted(10000); }
  qint64 Pid() const { return FProcess.processId(); }
  // Waits until a line holds the text, up to ms.
  bool WaitForLine(const QString& text, int ms) {
    return WaitFor([&] { return !lines.filter(text).isEmpty(); }, ms);
  }
  // SIGTERM, then waits for the end; false when it did not end normally with status 0.
  bool Terminate() {
    FProcess.terminate();
    if (!WaitFor([&] { return FProcess.state() == QProcess::NotRunning; }, 10000)) return false;
    lines << QString::fromUtf8(FProcess.readAllStandardOutput())
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0) return true;
    lines << QStringLiteral("(ended: status %1, code %2)")
                 .arg(int(FProcess.exitStatus()))
                 .arg(FProcess.exitCode());
    return false;
  }
  // Waits for the end by itself; its exit status, or -1 when it did not end normally in time.
  int WaitForEnd(int ms) {
    if (!WaitFor([&] { return FProcess.state() == QProcess::NotRunning; }, ms)) return -1;
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
  }
  QString Errors() { return QString::fromUtf8(FProcess.readAllStandardError()); }

  QStringList lines;

 private:
  QProcess FProcess;
};

// The simulated controller's work time (register 55) starts at 0, which refuses a plan: set to
// 120 minutes by one Modbus write on loopback, as the controller's own panel would.
void SetWorkTime(int port) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
  ASSERT_TRUE(socket.waitForConnected(5000));
  const char write[] = {0, 1, 0, 0, 0, 6, 1, 6, 0, 55, 0, 120};
  socket.write(write, sizeof write);
  ASSERT_TRUE(socket.waitForBytesWritten(5000));
  ASSERT_TRUE(socket.waitForReadyRead(5000));
  ASSERT_EQ(socket.readAll(), QByteArray(write, sizeof write));  // the write's echo
}

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(Headless, APlanMadeWithoutAWindowStartsTheSimulatedSaunaOnceAndNoWidgetsAreLoaded) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start({QStringLiteral("--speed"), QString::number(SPEED)}, 150))
      << sim.lines.join('\n').toStdString();
  SetWorkTime(sim.port);
  if (HasFatalFailure()) return;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(
      WriteLoopbackSettings(dir.filePath(QLatin1String(TConnectionSettings::FILE_NAME)), sim.port));

  // Ready some 85 simulated minutes ahead: the rough plan (nothing learned) starts a few
  // simulated minutes from now, seconds in real time.
  const QString readyAt =
      QDateTime::currentDateTime().addSecs(85 * 60).toString(QStringLiteral("HH:mm"));
  THeadless app(dir, {QStringLiteral("--plan"), readyAt, QStringLiteral("--confirm-safety")});
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(app.WaitForLine(QStringLiteral("Plan saved: start"), 20000))
      << app.lines.join('\n').toStdString() << app.Errors().toStdString();

  // The process is the program without a window (TepoSauna handed over to it), and nothing of
  // Qt Widgets is mapped into it.
  const QString proc = QStringLiteral("/proc/%1/").arg(app.Pid());
  EXPECT_TRUE(QFileInfo(proc + QStringLiteral("exe"))
                  .symLinkTarget()
                  .endsWith(QStringLiteral("TepoSaunaHeadless")));
  const QString maps = ReadAll(proc + QStringLiteral("maps"));
  ASSERT_TRUE(maps.contains(QStringLiteral("libQt6Core"))) << maps.toStdString();
  EXPECT_FALSE(maps.contains(QStringLiteral("libQt6Widgets")));
  EXPECT_FALSE(maps.contains(QStringLiteral("libQt6Gui")));

  // The one heater command at the start, then heating as planned, and nothing more sent.
  ASSERT_TRUE(sim.WaitForText(QStringLiteral("cmd 110 heater=on"), 90000))
      << app.lines.join('\n').toStdString();
  ASSERT_TRUE(app.WaitForLine(QStringLiteral("Heating as planned"), 20000))
      << app.lines.join('\n').toStdString();
  EXPECT_FALSE(app.lines.filter(QStringLiteral("Heater switch-on command sent")).isEmpty())
      << app.lines.join('\n').toStdString();
  EXPECT_FALSE(app.lines.filter(QStringLiteral("Polling of controller")).isEmpty());
  EXPECT_FALSE(app.lines.filter(QStringLiteral("Connection to the controller works")).isEmpty());

  ASSERT_TRUE(app.Terminate()) << app.Errors().toStdString();
  EXPECT_FALSE(app.lines.filter(QStringLiteral("Settings saved")).isEmpty())
      << app.lines.join('\n').toStdString();
  EXPECT_EQ(sim.lines.filter(QStringLiteral("cmd 110")).size(), 1)
      << sim.lines.filter(QStringLiteral("cmd 110")).join('\n').toStdString();
}

// A plan kept by one run is taken up by the next from the same files, and a plan needs the
// safety notice confirmed.
TEST(Headless, APlanKeptByOneRunIsTakenUpByTheNextAndNeedsTheSafetyConfirmed) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start({QStringLiteral("--speed"), QString::number(SPEED)}, 100))
      << sim.lines.join('\n').toStdString();
  SetWorkTime(sim.port);
  if (HasFatalFailure()) return;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(
      WriteLoopbackSettings(dir.filePath(QLatin1String(TConnectionSettings::FILE_NAME)), sim.port));
  const QString readyAt =
      QDateTime::currentDateTime().addSecs(20 * 3600).toString(QStringLiteral("HH:mm"));

  {
    THeadless unconfirmed(dir, {QStringLiteral("--plan"), readyAt});
    ASSERT_TRUE(unconfirmed.Started());
    EXPECT_EQ(unconfirmed.WaitForEnd(10000), 1);
    EXPECT_TRUE(unconfirmed.Errors().contains(QStringLiteral("--confirm-safety")));
  }
  {
    THeadless first(dir, {QStringLiteral("--plan"), readyAt, QStringLiteral("--confirm-safety")});
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("Plan saved: start"), 20000))
        << first.lines.join('\n').toStdString() << first.Errors().toStdString();
    ASSERT_TRUE(first.Terminate()) << first.Errors().toStdString();
  }
  THeadless second(dir, {});
  ASSERT_TRUE(second.Started());
  ASSERT_TRUE(second.WaitForLine(QStringLiteral("Plan waiting for its start"), 20000))
      << second.lines.join('\n').toStdString() << second.Errors().toStdString();
  EXPECT_FALSE(
      second.lines.filter(QStringLiteral("Plan waiting for its start")).filter(readyAt).isEmpty())
      << second.lines.join('\n').toStdString();
  ASSERT_TRUE(second.Terminate()) << second.Errors().toStdString()
                                  << second.lines.join('\n').toStdString();
  EXPECT_TRUE(sim.lines.filter(QStringLiteral("cmd 110")).isEmpty());
}

}  // namespace
