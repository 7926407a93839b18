// The sauna remote on a real connection to the bundled simulator on loopback, with no window:
// it polls, shows the simulated sauna and switches a device.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "SaunaRemote.h"
#include "SimProcess.h"
#include "WaitFor.h"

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
