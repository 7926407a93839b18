// The sauna remote on a real connection to the bundled simulator on loopback, with no window:
// it polls, shows the simulated sauna and switches devices; its requests keep their order across
// stops, and a gateway that closes after every reply is served in full.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "SaunaRemote.h"
#include "SimProcess.h"
#include "WaitFor.h"

namespace {

// A remote on the simulator, started with the given options.
struct RemoteOnSim {
  explicit RemoteOnSim(const QStringList& options) : started(sim.Start(options)) {}

  void StartPolling() { remote.StartPolling(QStringLiteral("127.0.0.1"), sim.port); }

  TSimProcess sim{QStringLiteral(TEPO_SIM_PATH)};
  bool started;
  QTemporaryDir dir;
  TSaunaRemote remote{nullptr, QDir(dir.path()).filePath(QStringLiteral("heatups.json"))};
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// The writes the simulator logged, in order: the value written to register 102, "save" for a
// stored set temperature.
std::vector<std::string> LoggedWrites(const QStringList& lines) {
  static const QRegularExpression value(QStringLiteral("^reg 102=(\\d+)$"));
  static const QRegularExpression save(QStringLiteral("^cmd 330 "));
  std::vector<std::string> out;
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = value.match(line);
    if (m.hasMatch()) out.push_back(m.captured(1).toStdString());
    if (save.match(line).hasMatch()) out.push_back("save");
  }
  return out;
}

}  // namespace

TEST(SaunaRemoteAgainstSim, PollsTheSaunaAndSwitchesALight) {
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start()) << sim.lines.join('\n').toStdString();
  QTemporaryDir dir;
  TSaunaRemote remote(nullptr, QDir(dir.path()).filePath(QStringLiteral("heatups.json")));
  remote.StartPolling(QStringLiteral("127.0.0.1"), sim.port);

  ASSERT_TRUE(WaitFor([&] { return remote.State().ControllerType != 0; }, 10000));
  EXPECT_EQ(remote.LinkState(), LINK_CONNECTED);
  EXPECT_GT(remote.State().Temp, 0);
  EXPECT_FALSE(remote.State().Light1);

  ASSERT_TRUE(WaitFor([&] { return remote.Live(); }, 10000));
  ASSERT_EQ(remote.SendDeviceCommand(SaunaMap::CMD_LIGHT1), CMD_QUEUED);
  EXPECT_TRUE(sim.WaitForText(QStringLiteral("cmd 111 light1=on"), 10000));
  EXPECT_TRUE(WaitFor([&] { return remote.State().Light1; }, 10000));

  remote.RequestStop();
  EXPECT_TRUE(WaitFor([&] { return remote.LinkState() == LINK_STOPPED; }, 10000));
}

// Requests queued before, during and after stops reach the controller in the order queued, each
// exactly once; a stop asked for in the very moment a request was handed to the socket loses
// nothing. Steps: "qN" queues the value N for register 102, "save" the store command, "start"
// starts polling, "stop-after-sendN" stops as N is handed to the socket and waits for the stop.
TEST(SaunaRemoteAgainstSim, RequestsLeaveInTheOrderQueuedAcrossStops) {
  const struct {
    const char* name;
    QStringList options;
    const char* steps;
    const char* logged;
    int setTemp;  // the set temperature the remote shows at the end; 0: not checked
  } cases[] = {
      {"queued while stopped after a stop right after a send",
       {},
       "q1 q2 q3 start stop-after-send1 q4 start",
       "1 2 3 4",
       0},
      {"two saves",
       {},
       "q1 q915 save start stop-after-send1 q925 save start",
       "1 915 save 925 save",
       925},
      {"a gateway that closes after every reply",
       {"--close-after-reply"},
       "q1 q2 start stop-after-send1 q3 start stop-after-send2 q4 start",
       "1 2 3 4",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteOnSim on(c.options);
    ASSERT_TRUE(on.started) << on.sim.lines.join('\n').toStdString();
    TRequestSlots& table = on.remote.Port().Slots();
    int stopAtValue = -1;
    QObject::connect(&on.remote, &TSaunaRemote::report, [&](TPortStatus state) {
      const int slot = table.ActiveSlot();
      if (state == PORT_TRANS && table.GetFunctionCode(slot) == SLOT_FUNC_WRITE_REGISTER &&
          table.GetRegValue(slot) == stopAtValue) {
        stopAtValue = -1;
        on.remote.RequestStop();  // before the event loop has run again
      }
    });
    const auto queue = [&](int reg, int value) { return table.AddWriteRegister(1, reg, value); };
    for (const std::string& step : Words(c.steps)) {
      if (step == "start") {
        on.StartPolling();
      } else if (step == "save") {
        queue(SaunaMap::REG_COMMAND, SaunaMap::CMD_STORE_TEMP);
      } else if (step[0] == 'q') {
        queue(SaunaMap::REG_EDIT_VALUE, std::stoi(step.substr(1)));
      } else {
        stopAtValue = std::stoi(step.substr(std::string("stop-after-send").size()));
        ASSERT_TRUE(WaitFor([&] { return stopAtValue < 0 && !on.remote.Polling(); }, 20000))
            << step;
      }
    }
    // A last value marks the end: the simulator logs in the order it was written to.
    ASSERT_TRUE(WaitFor([&] { return table.Count() == 5; }, 30000));
    queue(SaunaMap::REG_EDIT_VALUE, 999);
    ASSERT_TRUE(on.sim.WaitForText(QStringLiteral("reg 102=999"), 10000));
    std::vector<std::string> expected = Words(c.logged);
    expected.push_back("999");
    EXPECT_EQ(LoggedWrites(on.sim.lines), expected);
    if (c.setTemp != 0) {
      EXPECT_TRUE(WaitFor([&] { return on.remote.State().SetTemp == c.setTemp; }, 10000));
    }
    if (HasFailure()) std::printf("%s\n", qPrintable(on.sim.lines.join('\n')));
  }
}

// Against a gateway that closes the connection after every reply, the readings stay live and
// every command sent arrives exactly once.
TEST(SaunaRemoteAgainstSim, AGatewayThatClosesAfterEveryReplyStaysLiveAndGetsEachCommandOnce) {
  RemoteOnSim on({"--close-after-reply"});
  ASSERT_TRUE(on.started) << on.sim.lines.join('\n').toStdString();
  TSaunaRemote& remote = on.remote;
  QSignalSpy live(&remote, &TSaunaRemote::liveChanged);
  int linkDown = 0;  // reports, once live, that found the link not working
  QObject::connect(&remote, &TSaunaRemote::report, [&] {
    if (remote.Live() && !remote.LinkUp()) ++linkDown;
  });
  on.StartPolling();
  ASSERT_TRUE(WaitFor(
      [&] { return remote.Live() && remote.State().Firmware == 0x255 && remote.State().Temp > 0; },
      10000));
  EXPECT_EQ(remote.State().ControllerType, 50);
  EXPECT_EQ(remote.State().SetTemp, 800);

  for (int command : {SaunaMap::CMD_LIGHT1, SaunaMap::CMD_LIGHT2, SaunaMap::CMD_AROMA})
    ASSERT_EQ(remote.SendDeviceCommand(command), CMD_QUEUED);
  ASSERT_TRUE(on.sim.WaitForText(QStringLiteral("cmd 115 aroma=on"), 15000));
  ASSERT_EQ(remote.SendDeviceCommand(SaunaMap::CMD_VENT), CMD_QUEUED);
  ASSERT_TRUE(on.sim.WaitForText(QStringLiteral("cmd 116 vent=on"), 15000));
  ASSERT_TRUE(WaitFor([&] { return remote.State().Vent; }, 10000));

  const QStringList commands = on.sim.lines.filter(QRegularExpression(QStringLiteral("^cmd ")));
  EXPECT_EQ(commands,
            (QStringList{QStringLiteral("cmd 111 light1=on"), QStringLiteral("cmd 112 light2=on"),
                         QStringLiteral("cmd 115 aroma=on"), QStringLiteral("cmd 116 vent=on")}));
  const TSaunaState state = remote.State();
  EXPECT_TRUE(state.Light1 && state.Light2 && state.Aroma);
  EXPECT_TRUE(remote.Live());
  EXPECT_EQ(live.count(), 1);  // live once, and never lost since
  EXPECT_EQ(linkDown, 0);
  EXPECT_GT(on.sim.lines.filter(QStringLiteral("closed after the answer")).size(), 10);
}
