// Drives the real simulator over loopback with an independent Modbus client (mbpoll).
// Every simulator runs on a port the system picks, with a time limit, and is waited for
// through its log lines, never by sleeping.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>

#include "SimProcess.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// TEPO_SIM_PATH and TEPO_MBPOLL_PATH are preprocessor macros naming the two executables. kLoopback
// is the host that both mbpoll and the raw sockets connect to.
const QString kSimPath = QStringLiteral(TEPO_SIM_PATH);
const QString kMbpollPath = QStringLiteral(TEPO_MBPOLL_PATH);
const QString kLoopback = QStringLiteral("127.0.0.1");

// One simulator process on a free loopback port, with the lines it has logged so far.
struct TSim : TSimProcess {
  // TSim only binds TSimProcess to the simulator's path, so the fixture's sim and the loop-local
  // instances all start the same program.
  TSim() : TSimProcess(kSimPath) {}
};

struct TMbpoll {
  bool ok = false;  // ended in time with exit code 0
  QString output;   // standard output and error
};

// Each test gets one TSim named sim. The mbpoll helpers always target sim.port, which is why
// EveryNthRequestFaults redirects them by overwriting that port with another simulator's port.
class SimOverMbpoll : public testing::Test {
 protected:
  void SetUp() override {
    // Checking for mbpoll up front turns a missing tool into one clear message instead of every
    // read failing with unclear output.
    ASSERT_TRUE(QFileInfo(kMbpollPath).isExecutable())
        << "mbpoll is not installed (scripts/setup.sh)";
  }
  void TearDown() override {
    sim.Stop();
    // The simulator's log is printed only when the test failed, so passing runs stay quiet.
    if (HasFailure()) PrintLog(sim);
  }
  // PrintLog is static so it can also print a loop-local simulator such as faulty, whose log
  // TearDown never sees.
  static void PrintLog(const TSim& s) {
    for (const QString& line : s.lines)
      std::printf("sim: %s\n", qPrintable(line));
  }

  // Runs mbpoll once against the simulator: protocol addresses (-0), one poll (-1).
  TMbpoll Mbpoll(const QStringList& options, const QStringList& values = {},
                 double timeoutSeconds = 2.0) {
    QProcess p;
    // Merging the channels puts mbpoll's error text into the same output that tests search for
    // "Illegal data address" or "Connection timed out".
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kMbpollPath, QStringList{"-0", "-1", "-p", QString::number(sim.port), "-o",
                                     QString::number(timeoutSeconds)} +
                             options + QStringList{kLoopback} + values);
    TMbpoll result;
    // The 20-second wait bounds the whole run on its own, apart from mbpoll's -o timeout. If it
    // expires, the process is killed and ok stays false.
    if (!p.waitForFinished(20000)) {
      p.kill();
      p.waitForFinished(5000);
      result.output = "mbpoll did not end";
      return result;
    }
    result.output = QString::fromUtf8(p.readAll());
    // A crash and a nonzero exit code both count as failure. The exception tests rely on a refused
    // request making ok false.
    result.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return result;
  }

  // Values read by mbpoll, in order; nullopt when the read failed.
  std::optional<std::vector<int>> Read(const char* type, int start, int count,
                                       double timeoutSeconds = 2.0) {
    const TMbpoll r =
        Mbpoll({"-t", type, "-r", QString::number(start), "-c", QString::number(count)}, {},
               timeoutSeconds);
    // The output is kept even on success, so callers can search the error text after Read returns
    // nullopt.
    lastOutput = r.output;
    if (!r.ok) return std::nullopt;
    // Matches lines such as "[100]: 50", capturing the reference and a signed value.
    // MultilineOption lets ^ and $ match at each line of the merged output.
    static const QRegularExpression valueLine(QStringLiteral("^\\[(\\d+)\\]:\\s+(-?\\d+)\\s*$"),
                                              QRegularExpression::MultilineOption);
    std::vector<int> values;
    int expectedRef = start;
    for (auto it = valueLine.globalMatch(r.output); it.hasNext();) {
      const auto m = it.next();
      // References must run consecutively from start. Read("4", 14, 2) accepts only [14] followed
      // by [15]; a gap or reordering gives nullopt.
      if (m.captured(1).toInt() != expectedRef++) return std::nullopt;
      values.push_back(m.captured(2).toInt());
    }
    // Fewer value lines than requested, for example from cut-off output, also count as a failed
    // read.
    if (static_cast<int>(values.size()) != count) return std::nullopt;
    return values;
  }
  // A failed read records a failure but does not abort. The empty vector it returns then also
  // fails the caller's EXPECT_EQ.
  std::vector<int> Regs(int start, int count = 1) {
    auto values = Read("4", start, count);
    if (!values) ADD_FAILURE() << "reading registers failed:\n" << lastOutput.toStdString();
    return values.value_or(std::vector<int>{});
  }
  std::vector<int> Coils(int start, int count = 1) {
    auto values = Read("0", start, count);
    if (!values) ADD_FAILURE() << "reading coils failed:\n" << lastOutput.toStdString();
    return values.value_or(std::vector<int>{});
  }
  // Success needs both exit code 0 and mbpoll's own confirmation that exactly one reference was
  // written.
  void Write(int reg, int value) {
    const TMbpoll r = Mbpoll({"-t", "4", "-r", QString::number(reg)}, {QString::number(value)});
    EXPECT_TRUE(r.ok && r.output.contains("Written 1 references"))
        << "write " << reg << "=" << value << ":\n"
        << r.output.toStdString();
  }

  TSim sim;
  QString lastOutput;
};

using V = std::vector<int>;

TEST_F(SimOverMbpoll, ServesIdentityAndInitialState) {
  // An empty option list starts the simulator with its defaults.
  ASSERT_TRUE(sim.Start({}));
  EXPECT_EQ(Regs(100, 2), (V{50, 0x255}));
  EXPECT_EQ(Regs(14, 2), (V{800, 215}));
  // Regs(41, 3) reads registers 41 to 43, so three values are expected.
  EXPECT_EQ(Regs(41, 3), (V{1, 1, 1}));
  EXPECT_EQ(Regs(46), V{0});
  EXPECT_EQ(Regs(55), V{120});
  EXPECT_EQ(Regs(118), V{0});
  // mbpoll reads at most 125 values at a time.
  EXPECT_EQ(Coils(0, 125), V(125, 0));
  // Together with the neighbouring reads, this covers coils 0 through 255.
  EXPECT_EQ(Coils(125, 125), V(125, 0));
  EXPECT_EQ(Coils(250, 6), V(6, 0));
}

TEST_F(SimOverMbpoll, AddressesOutsideTheMapGetExceptionReplies) {
  ASSERT_TRUE(sim.Start({}));
  // Register 119 and coil 255 are the last addresses that read successfully. One address beyond
  // either gets an exception reply.
  EXPECT_EQ(Regs(119), V{0});
  EXPECT_EQ(Coils(255), V{0});
  // Reading two registers from 119 reaches 120, so the whole request is refused, even though 119
  // alone is valid.
  EXPECT_FALSE(Read("4", 119, 2));
  EXPECT_TRUE(lastOutput.contains("Illegal data address")) << lastOutput.toStdString();
  EXPECT_FALSE(Read("0", 256, 1));
  EXPECT_TRUE(lastOutput.contains("Illegal data address")) << lastOutput.toStdString();
  const TMbpoll write = Mbpoll({"-t", "4", "-r", "120"}, {"1"});
  EXPECT_FALSE(write.ok);
  EXPECT_TRUE(write.output.contains("Illegal data address")) << write.output.toStdString();
}

TEST_F(SimOverMbpoll, DeviceAndHeatingTypeCommandsChangeCoilsAndRegisters) {
  ASSERT_TRUE(sim.Start({}));
  const struct {
    int code;
    const char* logged;
  } commands[] = {{110, "cmd 110 heater=on"},
                  {111, "cmd 111 light1=on"},
                  {112, "cmd 112 light2=on"},
                  {115, "cmd 115 aroma=on"},
                  {116, "cmd 116 vent=on"}};
  // Each command is followed by waiting for its log line, so the coil read below happens only
  // after the simulator has handled every write.
  for (const auto& c : commands) {
    Write(2, c.code);
    EXPECT_TRUE(sim.WaitForText(c.logged)) << c.logged;
  }
  V expected(16, 0);
  for (int coil : {41, 42, 43, 46, 47})
    expected[coil - 40] = 1;
  EXPECT_EQ(Coils(40, 16), expected);

  // Writing 111 a second time toggles light 1 back off, clearing index 2.
  Write(2, 111);
  EXPECT_TRUE(sim.WaitForText("cmd 111 light1=off"));
  expected[42 - 40] = 0;
  EXPECT_EQ(Coils(40, 16), expected);

  Write(2, 11);
  // Written twice from the initial value 0 (checked in ServesIdentityAndInitialState), the heating
  // type ends at 2.
  Write(2, 11);
  EXPECT_TRUE(sim.WaitForText("cmd 11 heating_type=2"));
  EXPECT_EQ(Regs(46), V{2});

  Write(2, 999);
  EXPECT_TRUE(sim.WaitForText("cmd 999 ignored"));
  // An unknown code is logged as ignored and leaves every coil as it was.
  EXPECT_EQ(Coils(40, 16), expected);
}

TEST_F(SimOverMbpoll, EditBlocksAndStoresIncludingARefusedValue) {
  ASSERT_TRUE(sim.Start({}));
  Write(2, 230);
  // After command 230, registers 102 to 108 hold a block whose first value equals register 14's
  // initial 800.
  EXPECT_EQ(Regs(102, 7), (V{800, 400, 1100, 0, 0, 10, 0}));
  Write(102, 750);
  Write(2, 330);
  EXPECT_TRUE(sim.WaitForText("cmd 330 set_temp=750"));
  EXPECT_EQ(Regs(14), V{750});

  Write(2, 230);
  // Reopening the block shows the stored 750, not the initial 800.
  EXPECT_EQ(Regs(102), V{750});
  Write(102, 1110);
  Write(2, 330);
  EXPECT_TRUE(sim.WaitForText("cmd 330 refused value=1110"));
  // The refused 1110 leaves register 14 at the 750 stored before it.
  EXPECT_EQ(Regs(14), V{750});

  Write(2, 255);
  EXPECT_EQ(Regs(102, 7), (V{120, 30, 630, 0, 0, 10, 0}));
  Write(102, 60);
  Write(2, 331);
  EXPECT_TRUE(sim.WaitForText("cmd 331 work_time=60"));
  EXPECT_EQ(Regs(55), V{60});
  Write(102, 20);
  Write(2, 331);
  EXPECT_TRUE(sim.WaitForText("cmd 331 refused value=20"));
  // The refused 20 leaves register 55 at the 60 stored before it.
  EXPECT_EQ(Regs(55), V{60});
}

// At 3000 times real speed a 30-minute session takes 0.6 s.
TEST_F(SimOverMbpoll, HeaterWarmsAndTheWorkTimerEndsTheSession) {
  ASSERT_TRUE(sim.Start({"--speed", "3000"}));
  Write(2, 255);
  // The work time of 30 is stored through 255 and 331 before 212 switches the heater on.
  Write(102, 30);
  Write(2, 331);
  Write(2, 110);
  EXPECT_TRUE(sim.WaitForText("timer 1"));
  // The 20-second limit allows for slow machines; the session itself lasts about 0.6 s at this
  // speed.
  EXPECT_TRUE(sim.WaitForText("timer end heater=off", 20000));
  EXPECT_EQ(Coils(41), V{0});
  EXPECT_EQ(Regs(118), V{0});
  const V temp = Regs(15);
  ASSERT_EQ(temp.size(), 1u);
  // Register 15 started at 215, so a higher value shows that the heater warmed the room.
  EXPECT_GT(temp[0], 215);
}

TEST_F(SimOverMbpoll, EveryNthRequestFaults) {
  const struct {
    const char* option;
    const char* mbpollSays;
    const char* logged;
  } faults[] = {
      {"--silent-every", "Connection timed out", "fault silent request 2"},
      {"--exception-every", "Target device failed to respond", "fault exception request 2"},
      {"--drop-every", "Connection reset", "fault drop request 2"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.option);
    TSim faulty;
    // With a period of 2, the first request is served, the second faults and the third is served
    // again.
    ASSERT_TRUE(faulty.Start({f.option, "2"}));
    // The fixture's sim is never started here; this only points Regs and Read at faulty's port.
    sim.port = faulty.port;
    EXPECT_EQ(Regs(100), V{50});
    // The 0.5-second timeout keeps the silent case short.
    EXPECT_FALSE(Read("4", 100, 1, 0.5));
    EXPECT_TRUE(lastOutput.contains(f.mbpollSays)) << lastOutput.toStdString();
    EXPECT_TRUE(faulty.WaitForText(f.logged));
    EXPECT_EQ(Regs(100), V{50});
    faulty.Stop();
    // TearDown prints only sim's log, so faulty's log is printed here.
    if (HasFailure()) PrintLog(faulty);
  }
}

TEST_F(SimOverMbpoll, DelayedAnswersArriveLate) {
  ASSERT_TRUE(sim.Start({"--delay-ms", "700"}));
  // A 0.2-second timeout expires before the 700 ms delay, so this read must fail.
  EXPECT_FALSE(Read("4", 100, 1, 0.2));
  EXPECT_TRUE(lastOutput.contains("Connection timed out")) << lastOutput.toStdString();
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Regs(100), V{50});
  // The second read uses the default 2-second timeout and must take at least the 700 ms delay.
  EXPECT_GE(clock.elapsed(), 700);
}

// mbpoll reassembles a split answer; a raw socket shows it really comes in two parts.
TEST_F(SimOverMbpoll, SplitAnswersComeInTwoSegments) {
  ASSERT_TRUE(sim.Start({"--split"}));
  // mbpoll still gets the correct values from a split answer.
  EXPECT_EQ(Regs(100, 2), (V{50, 0x255}));

  QTcpSocket socket;
  socket.connectToHost(kLoopback, static_cast<quint16>(sim.port));
  ASSERT_TRUE(socket.waitForConnected(5000));
  // Read Holding Registers 100..101, transaction 0x1234, unit 1.
  socket.write(QByteArray::fromHex("123400000006010300640002"));
  ASSERT_TRUE(socket.waitForBytesWritten(5000));
  const QByteArray whole = QByteArray::fromHex("12340000000701030400320255");
  ASSERT_TRUE(socket.waitForReadyRead(5000));
  QByteArray received = socket.readAll();
  // The first ready read must return less than the full answer, or the answer was not split.
  EXPECT_LT(received.size(), whole.size()) << "the first segment holds the whole answer";
  QDeadlineTimer deadline(5000);
  while (received.size() < whole.size() && !deadline.hasExpired()) {
    // The remaining time is clamped to at least 1 ms, because waitForReadyRead treats -1 as
    // waiting forever.
    if (socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
      received += socket.readAll();
  }
  EXPECT_EQ(received.toHex(), whole.toHex());
  socket.abort();
}

// One client idle and one stuck in the middle of a request: the others are still served, and
// the stuck one is closed.
TEST_F(SimOverMbpoll, ServesOtherClientsWhileOneIsIdleOrStalled) {
  ASSERT_TRUE(sim.Start({}));
  QTcpSocket idle;
  QTcpSocket stalled;
  for (QTcpSocket* socket : {&idle, &stalled}) {
    socket->connectToHost(kLoopback, static_cast<quint16>(sim.port));
    ASSERT_TRUE(socket->waitForConnected(5000));
  }
  // Five bytes are too few for a complete request, so this client stays mid-request.
  stalled.write(QByteArray::fromHex("0001000000"));
  ASSERT_TRUE(stalled.waitForBytesWritten(5000));
  // Another client is served while the stalled connection is still open.
  EXPECT_EQ(Regs(100, 2), (V{50, 0x255}));
  EXPECT_TRUE(sim.WaitForText("closed: incomplete request"));
  // The stalled socket may already have noticed the close, or it must disconnect within 5 seconds.
  EXPECT_TRUE(stalled.state() == QAbstractSocket::UnconnectedState ||
              stalled.waitForDisconnected(5000));
  EXPECT_EQ(Regs(100, 2), (V{50, 0x255}));
  // Only the stalled client is closed; the idle one stays connected.
  EXPECT_EQ(idle.state(), QAbstractSocket::ConnectedState);
  idle.abort();
}

TEST_F(SimOverMbpoll, EndsByItselfAtTheTimeLimitAndCleanlyOnSignal) {
  // The second argument is a 0.5-second time limit, after which the simulator must end by itself
  // with code 0.
  ASSERT_TRUE(sim.Start({}, 0.5));
  ASSERT_TRUE(sim.WaitForExit(10000));
  EXPECT_EQ(sim.ExitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sim.ExitCode(), 0);
  // QList::value returns an empty string when there are no lines, so an empty log fails the
  // comparison instead of crashing.
  EXPECT_EQ(sim.lines.value(sim.lines.size() - 1), "stopped max-seconds");

  TSim other;
  ASSERT_TRUE(other.Start({}));
  // The simulator's last log line must say that a signal stopped it, not the time limit.
  other.Terminate();
  ASSERT_TRUE(other.WaitForExit(10000));
  EXPECT_EQ(other.ExitStatus(), QProcess::NormalExit);
  EXPECT_EQ(other.ExitCode(), 0);
  EXPECT_EQ(other.lines.value(other.lines.size() - 1), "stopped signal");
}

}  // namespace
