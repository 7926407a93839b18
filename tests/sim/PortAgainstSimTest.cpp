// The application's own port against the bundled simulator on loopback, plain and with each of
// the simulator's faults: the port must keep polling, report the fault, and never store what
// a bad reply carried.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "ModbusTcpPort.h"
#include "SimProcess.h"

namespace {

struct FaultCase {
  const char* name;
  QStringList options;
  std::set<TPortError> expected;  // what the fault may be reported as, once polling ran
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class PortAgainstSim : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.Start(GetParam().options)) << sim.lines.join('\n').toStdString();
    port.SetHost("127.0.0.1");
    port.SetTcpPort(sim.port);
    // Errors before the first good exchange are the connect's; count those after it.
    port.SetOnError([this](TPortStatus, TPortError code) {
      if (identitySeen) errors.insert(code);
    });
    // Once the identity registers arrived they must never be seen zeroed by a bad reply.
    port.SetOnReport([this](TPortStatus) {
      const int type = port.Image().ReadTableREG(SaunaMap::REG_CONTROLLER_TYPE);
      if (type == 50) identitySeen = true;
      if (identitySeen && type != 50) identityLost = true;
    });
    for (const auto& poll : SaunaMap::STANDING_POLLS) {
      if (poll.coils) {
        port.Slots().AddReadCoils(1, poll.start, poll.count, SLOT_MODE_MULTI);
      } else {
        port.Slots().AddReadRegisters(1, poll.start, poll.count, SLOT_MODE_MULTI);
      }
    }
    port.SetPolling(true);
  }

  void TearDown() override {
    if (HasFailure()) {
      for (const QString& line : sim.lines)
        std::printf("sim: %s\n", qPrintable(line));
    }
  }

  TSimProcess sim{QStringLiteral(TEPO_SIM_PATH)};
  TModbusTcpPort port;
  std::set<TPortError> errors;
  bool identitySeen = false;
  bool identityLost = false;
};

}  // namespace

TEST_P(PortAgainstSim, PollsCommandsAndSurvivesFaults) {
  const TRegisterImage& image = port.Image();
  ASSERT_TRUE(WaitFor([&] { return image.ReadTableREG(SaunaMap::REG_FIRMWARE) == 0x255; }, 20000));
  EXPECT_EQ(image.ReadTableREG(SaunaMap::REG_CONTROLLER_TYPE), 50);
  ASSERT_TRUE(WaitFor([&] { return image.ReadTableREG(SaunaMap::REG_SET_TEMP) == 800; }, 20000));
  ASSERT_TRUE(
      WaitFor([&] { return image.ReadTableREG(SaunaMap::REG_SET_WORK_TIME) == 120; }, 20000));

  // A command goes out as a one-shot write; the next coil poll shows its effect. A fault may eat
  // the write (the port never repeats a write): the test sends it again, but only while the
  // simulator has not run it, since the command toggles the light. Each wait lets the cycle move
  // on, so the next try meets the fault at another place in it.
  const QRegularExpression ran("^cmd 111 light1=on$");
  const auto runs = [&] { return sim.lines.filter(ran).size(); };
  for (int attempt = 0; attempt < 6 && runs() == 0; ++attempt) {
    port.Slots().AddWriteRegister(1, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1);
    WaitFor([&] { return runs() > 0; }, 4000);
  }
  ASSERT_EQ(runs(), 1);
  ASSERT_TRUE(WaitFor([&] { return image.ReadTableBIT(SaunaMap::COIL_LIGHT1); }, 10000));
  EXPECT_EQ(runs(), 1);

  const std::set<TPortError>& expected = GetParam().expected;
  if (expected.empty()) {
    EXPECT_EQ(errors, std::set<TPortError>{});
  } else {
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }, 20000));
    for (TPortError e : errors)
      EXPECT_TRUE(expected.count(e)) << "unexpected error " << int(e);
  }
  EXPECT_FALSE(identityLost);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PortAgainstSim,
    testing::Values(FaultCase{"plain", {}, {}}, FaultCase{"split", {"--split"}, {}},
                    FaultCase{"late", {"--delay-ms", "400"}, {}},
                    // A gateway that closes after every reply: each reply counts, and each request
                    // connects anew, so nothing fails.
                    FaultCase{"close_after_reply", {"--close-after-reply"}, {}},
                    FaultCase{"late_split_close_after_reply",
                              {"--close-after-reply", "--delay-ms", "300", "--split"},
                              {}},
                    FaultCase{"silent", {"--silent-every", "4"}, {ERR_TIMEOUT}},
                    FaultCase{"exception", {"--exception-every", "3"}, {ERR_REC}},
                    // A closed connection shows at the read, or at the next send when the close
                    // came in before the read.
                    FaultCase{"drop", {"--drop-every", "7"}, {ERR_REC, ERR_NOT_CONNECTED}}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
