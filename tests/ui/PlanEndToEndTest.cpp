// A heat-up planned for a time through the whole window against the simulator on loopback, its
// room heating 60 times faster than real time and the window's sauna clock running as fast: the
// plan made by a click and a key, the window closed with the plan kept running in the background
// (the offscreen platform has no tray, so the question comes and is answered), then exactly one
// heater command at the planned start and the ready notice by the chosen time.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTcpSocket>
#include <QTest>
#include <QTimeEdit>

#include "BackgroundKeeper.h"
#include "SimProcess.h"
#include "TestWindow.h"
#include "WindowControls.h"

TEST(EndToEnd, APlanStartsTheSimulatedSaunaOnceAtItsStartWithTheWindowClosed) {
  constexpr int SPEED = 60;
  TSimProcess sim(QStringLiteral(TEPO_SIM_PATH));
  ASSERT_TRUE(sim.Start({QStringLiteral("--speed"), QString::number(SPEED)}, 150))
      << sim.lines.join('\n').toStdString();

  // The simulated controller's work time (register 55) starts at 0, which refuses a plan: set to
  // 120 minutes by one Modbus write on loopback, as the controller's own panel would.
  {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(sim.port));
    ASSERT_TRUE(socket.waitForConnected(5000));
    const char write[] = {0, 1, 0, 0, 0, 6, 1, 6, 0, 55, 0, 120};
    socket.write(write, sizeof write);
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    ASSERT_EQ(socket.readAll(), QByteArray(write, sizeof write));  // the write's echo
  }

  TestWindowEnvironment environment;
  TTepoEnvironment real = environment.MakeOnLoopback(sim.port);
  // The sauna's clock from 17:40 on: the dialog opens on 19:00, some 80 simulated minutes ahead,
  // which the rough plan (nothing learned) starts some minutes from now.
  QElapsedTimer elapsed;
  elapsed.start();
  const QDateTime base(QDate(2026, 12, 12), QTime(17, 40));
  const auto sauna = [&] { return base.addMSecs(elapsed.elapsed() * SPEED); };
  real.clock = sauna;
  TMainWindow window(nullptr, real);
  int quits = 0;
  TBackgroundKeeper::THooks hooks;
  hooks.trayAvailable = [] { return false; };
  hooks.quit = [&] { ++quits; };
  TBackgroundKeeper keeper(&window, hooks);  // as the program wires it
  keeper.SetKeepRunning([&window] { return window.PlanView().Pending(); });
  keeper.SetCancelPlan([&window] { window.PlannedStart().Cancel(); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(WaitFor(
      [&] { return Controls(window).LabelTempSet->text() == QString::fromUtf8("80°C"); }, 15000));
  ASSERT_TRUE(WaitFor([&] { return window.Remote().State().SetWorkTime == 120; }, 15000))
      << window.Remote().State().SetWorkTime;
  // A plan is worked out only from a whole turn of readings.
  ASSERT_TRUE(WaitFor([&] { return window.Remote().ReadingsWhole(); }, 15000));

  // Planned by a click on "Gotowa o…" and Enter on the time it offers (the safety notice taken as
  // confirmed earlier: its question has tests of its own).
  window.PlannedStart().SetSafetyConfirmed(true);
  QTest::mouseClick(Controls(window).BtPlan, Qt::LeftButton);
  TPlanDialog* dialog = window.PlanView().Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  const QString preview = dialog->PreviewLabel()->text();
  QTest::keyClick(dialog->TimeEdit(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return window.PlannedStart().Stage() == STAGE_WAITING; }, 5000))
      << preview.toStdString() << " | "
      << (window.PlanView().Message() ? window.PlanView().Message()->text().toStdString() : "");
  const QDateTime readyAt = window.PlannedStart().Current().ReadyAt;
  const QDateTime start = window.PlannedStart().Current().Start;
  EXPECT_EQ(readyAt.time(), QTime(19, 0));
  ASSERT_GT(start, sauna().addSecs(60)) << "the start must lie ahead";

  // Closed: no tray, so asked; the program runs on in the background.
  window.close();
  ASSERT_TRUE(WaitFor([&] { return keeper.Question() && keeper.Question()->isVisible(); }));
  QAbstractButton* background = nullptr;
  for (QAbstractButton* b : keeper.Question()->buttons())
    if (b->text() == QStringLiteral("Działaj w tle")) background = b;
  ASSERT_NE(background, nullptr);
  QTest::mouseClick(background, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return keeper.InBackground(); }));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(quits, 0);

  // Nothing before the start; the one command at it, by the sauna's clock (a turn of the polls
  // is 1.5 s, so 1.5 simulated minutes).
  const double untilStart = sauna().secsTo(start) / 60.0;
  ASSERT_GT(untilStart, 0);
  ASSERT_TRUE(sim.WaitForText(QStringLiteral("cmd 110 heater=on"),
                              int(untilStart * 60000 / SPEED) + 10000));
  const double late = start.msecsTo(sauna()) / 60000.0;
  EXPECT_GE(late, 0) << "switched on before the start";
  EXPECT_LE(late, 3) << "switched on too long after the start";

  // Ready by the chosen time, and the command never repeated.
  const QString readyNotice =
      QStringLiteral("Sauna gotowa|Sauna osiągnęła zadaną temperaturę 80°C.");
  ASSERT_TRUE(WaitFor([&] { return environment.notices.contains(readyNotice); },
                      int(sauna().secsTo(readyAt) * 1000 / SPEED) + 30000));
  const double early = sauna().msecsTo(readyAt) / 60000.0;
  std::printf(
      "planned start %s, ready %s: switched on %.1f min after the start, ready %.1f min "
      "before the chosen time\n",
      qPrintable(start.toString(QStringLiteral("HH:mm"))),
      qPrintable(readyAt.toString(QStringLiteral("HH:mm"))), late, early);
  EXPECT_GE(early, -1) << "late";
  EXPECT_EQ(sim.lines.filter(QStringLiteral("cmd 110")).size(), 1)
      << sim.lines.filter(QStringLiteral("cmd 110")).join('\n').toStdString();
  EXPECT_EQ(environment.notices.count(readyNotice), 1);
  EXPECT_EQ(quits, 0);
}
