// The heat-up planned for a time, in the window, by clicks and keys on a fake connection whose
// controller heats a room, on clocks the ticks move: the plan dialog and its preview, the state on
// the main page, the safety notice asked once, too late and refused plans told, one-click cancel,
// exactly one heater command at the start with its notice, and a start missed while the program
// was not running.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeEdit>
#include <cmath>

#include "FakeController.h"
#include "TestRoom.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

class PlanViewTest : public ::testing::Test {
 protected:
  PlanViewTest() {
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = 240;
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              true);
  }
  ~PlanViewTest() override {
    // Every message a test opened is closed by it; what a failed test left goes here.
    if (window && window->PlanView().Message()) window->PlanView().Message()->close();
    if (window && window->PlanView().Dialog()) window->PlanView().Dialog()->close();
  }

  // The window as the program starts it, on the test's folder; polling until the readings are
  // live (unless the controller is silent).
  void Open() {
    TTepoEnvironment env = environment.Make();
    env.clock = [this] { return now; };
    window = std::make_unique<TMainWindow>(nullptr, env);
    window->Remote().SetLinkClock([this] { return linkNow; });
    environment.client->server = [this](const QByteArray& request) { return Serve(request); };
    window->show();
    Ticks(4 * TURN, 0.1);
  }

  std::vector<QByteArray> Serve(const QByteArray& request) {
    if (silent) return {};
    if (static_cast<std::uint8_t>(request[7]) == 6 &&
        FakeController::Word(request, 8) == SaunaMap::REG_COMMAND &&
        FakeController::Word(request, 10) == SaunaMap::CMD_HEATER) {
      ++heaterCommands;
      room.heater = !room.heater;
    }
    controller.regs[SaunaMap::REG_TEMP] = static_cast<std::uint16_t>(std::lround(room.temp * 10));
    controller.regs[SaunaMap::REG_SET_TEMP] =
        static_cast<std::uint16_t>(std::lround(room.setTemp * 10));
    controller.coils[SaunaMap::COIL_HEATER] = room.heater;
    return {controller.Answer(request)};
  }

  // Port ticks, each moving the sauna's clock and the room on by `seconds`, and the link's clock by
  // the port's tick: the sauna runs faster than the link, as in the demo, and the plan goes by the
  // sauna's clock. A command waits its turn among the polls for some ticks: near a command the
  // ticks are short.
  void Ticks(int n, double seconds) {
    for (int i = 0; i < n; ++i) {
      room.Advance(seconds / 60);
      now = now.addMSecs(std::llround(seconds * 1000));
      linkNow = linkNow.addMSecs(100);
      environment.timer->Tick();
    }
  }

  // Opens the dialog by a click on "Gotowa o…", moves the hour by `hours` with the arrow keys and
  // plans with Enter.
  void PlanByKeys(int hours) {
    QTest::mouseClick(Controls(*window).BtPlan, Qt::LeftButton);
    TPlanDialog* dialog = window->PlanView().Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
    for (int i = 0; i < std::abs(hours); ++i)
      QTest::keyClick(dialog->TimeEdit(), hours > 0 ? Qt::Key_Up : Qt::Key_Down);
    previewSeen = dialog->PreviewLabel()->text();
    QTest::keyClick(dialog->TimeEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !window->PlanView().Dialog(); }));
  }

  // The message the plan opened, once it shows.
  QMessageBox* Message() {
    WaitFor([&] {
      QMessageBox* box = window->PlanView().Message();
      return box && box->isVisible();
    });
    return window->PlanView().Message();
  }
  // Answers it by a click on the button with `text`.
  void Answer(const QString& text) {
    QMessageBox* box = Message();
    ASSERT_NE(box, nullptr);
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : box->buttons())
      if (b->text() == text) button = b;
    ASSERT_NE(button, nullptr) << text.toStdString() << " in " << box->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !window->PlanView().Message(); }));
  }

  TPlanStage Stage() { return window->PlannedStart().Stage(); }

  static constexpr int TURN = 5 * 3;  // a turn of the standing polls, in ticks

  TestWindowEnvironment environment;
  FakeController controller;
  TTestRoom room;
  // The dialog opens on the next whole hour but one: 19:00.
  QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(17, 40));  // the sauna's clock
  QDateTime linkNow = now;
  bool silent = false;
  int heaterCommands = 0;
  QString previewSeen;
  std::unique_ptr<TMainWindow> window;
};

}  // namespace

// The whole way: the time picked by keys, the preview, the safety notice the first time, the
// plan on the main page, the one command at its start with the notice, and cancel afterwards
// asking about the heater.
TEST_F(PlanViewTest, APlanPickedByKeysStartsTheHeaterOnceAndIsCancelledInOneClick) {
  Open();
  EXPECT_EQ(Controls(*window).LabPlan->text(), QStringLiteral("Brak planu"));
  EXPECT_FALSE(Controls(*window).BtPlanCancel->isEnabled());

  PlanByKeys(1);  // 20:00
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Start \\d\\d:\\d\\d → gotowa 20:00\\n"))
                  .match(previewSeen)
                  .hasMatch())
      << previewSeen.toStdString();
  EXPECT_TRUE(previewSeen.contains(QStringLiteral("szacunkowo")));
  // The first plan asks for the safety confirmation.
  EXPECT_TRUE(Message()->informativeText().contains(QStringLiteral("zdalny tryb czuwania")));
  Answer(QStringLiteral("Potwierdzam"));
  ASSERT_EQ(Stage(), STAGE_WAITING);
  const QDateTime start = window->PlannedStart().Current().Start;
  EXPECT_EQ(Controls(*window).LabPlan->text(),
            QStringLiteral("Start %1 → gotowa 20:00 (szacunkowo)")
                .arg(start.toString(QStringLiteral("HH:mm"))));
  EXPECT_TRUE(Controls(*window).BtPlanCancel->isEnabled());

  // A second plan replaces it without asking again.
  PlanByKeys(0);
  EXPECT_EQ(window->PlanView().Message(), nullptr);
  EXPECT_EQ(Stage(), STAGE_WAITING);

  // Up to the start nothing is sent; then exactly one heater command and the notice.
  while (now < start.addSecs(-60))
    Ticks(1, 10);
  EXPECT_EQ(heaterCommands, 0);
  while (now < start.addSecs(60))
    Ticks(1, 0.1);
  EXPECT_EQ(heaterCommands, 1);
  EXPECT_EQ(Stage(), STAGE_HEATING);
  EXPECT_TRUE(environment.notices.contains(
      QStringLiteral("Sauna grzeje się|Sauna grzeje się, gotowa o 20:00")));
  EXPECT_EQ(Controls(*window).LabPlan->text(), QStringLiteral("Grzeje wg planu, gotowa 20:00"));
  Ticks(10 * TURN, 1);
  EXPECT_EQ(heaterCommands, 1);

  // Cancel after the start asks whether the heater goes off too; the plan is gone at once, and
  // what the heater does is told once the coil has read off.
  QTest::mouseClick(Controls(*window).BtPlanCancel, Qt::LeftButton);
  Answer(QStringLiteral("Wyłącz piec"));
  EXPECT_EQ(Stage(), STAGE_CANCELLING);
  ASSERT_TRUE(WaitFor([&] {
    Ticks(1, 0.1);
    return Stage() == STAGE_NONE;
  }));
  EXPECT_EQ(heaterCommands, 2);
  EXPECT_FALSE(room.heater);
  EXPECT_EQ(Controls(*window).LabPlan->text(), QStringLiteral("Brak planu"));
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->text(), QStringLiteral("Plan usunięty. Piec został wyłączony."));
  Message()->close();
}

// What cannot be planned is told at once and keeps nothing; too late offers the start now.
TEST_F(PlanViewTest, TooLateAndRefusedPlansAreToldAndCancelBeforeTheStartIsOneClick) {
  const struct {
    const char* name;
    bool silent;
    int workTime;
    bool heaterOn;
    int hours;
    const char* info;
  } cases[] = {
      {"offline", true, 240, false, 0, "Brak odczytów ze sterownika"},
      {"work time 0", false, 0, false, 0, "Czas pracy sterownika wynosi 0"},
      {"heater on", false, 240, true, 0, "Piec już grzeje."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    silent = c.silent;
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = static_cast<std::uint16_t>(c.workTime);
    room.heater = c.heaterOn;
    Open();
    window->PlannedStart().SetSafetyConfirmed(true);
    PlanByKeys(c.hours);
    EXPECT_TRUE(previewSeen.startsWith(QString::fromUtf8(c.info))) << previewSeen.toStdString();
    QMessageBox* box = Message();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Plan odrzucony."));
    EXPECT_TRUE(box->informativeText().startsWith(QString::fromUtf8(c.info)));
    Answer(QStringLiteral("OK"));
    EXPECT_EQ(Stage(), STAGE_NONE);
    window.reset();
  }
  silent = false;
  controller.regs[SaunaMap::REG_SET_WORK_TIME] = 240;
  room.heater = false;
  Open();

  // Escape closes the dialog without a plan.
  QTest::mouseClick(Controls(*window).BtPlanCurve, Qt::LeftButton);
  ASSERT_NE(window->PlanView().Dialog(), nullptr);
  QTest::keyClick(window->PlanView().Dialog()->TimeEdit(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !window->PlanView().Dialog(); }));
  EXPECT_EQ(window->PlanView().Message(), nullptr);

  // 18:00 is 20 minutes away: too late, with the earliest time; not started unless asked.
  // (The safety notice was confirmed above and is remembered.)
  PlanByKeys(-1);
  EXPECT_TRUE(previewSeen.startsWith(QStringLiteral("Za późno: najwcześniej gotowa o ")));
  EXPECT_TRUE(Message()->text().startsWith(QStringLiteral("Za późno na godzinę 18:00.")));
  EXPECT_TRUE(Message()->informativeText().startsWith(
      QStringLiteral("Sauna może być gotowa najwcześniej o ")));
  // Enter never switches the heater on.
  QTest::keyClick(Message(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !window->PlanView().Message(); }));
  EXPECT_EQ(Stage(), STAGE_NONE);
  Ticks(4 * TURN, 0.1);
  EXPECT_EQ(heaterCommands, 0);

  // A plan waiting for its start goes in one click, nothing asked or sent.
  PlanByKeys(0);
  ASSERT_EQ(Stage(), STAGE_WAITING);
  QTest::mouseClick(Controls(*window).BtPlanCancel, Qt::LeftButton);
  EXPECT_EQ(Stage(), STAGE_NONE);
  EXPECT_EQ(window->PlanView().Message(), nullptr);

  // Too late, started now at the user's word: the heater goes on at once, once.
  PlanByKeys(-1);
  Answer(QStringLiteral("Włącz teraz"));
  Ticks(4 * TURN, 0.1);
  EXPECT_EQ(heaterCommands, 1);
  EXPECT_EQ(Stage(), STAGE_HEATING);
}

// A start that passed while the program was not running is told and never sent by itself.
TEST_F(PlanViewTest, APlanMissedWhileClosedIsToldAndNotStarted) {
  QFile file(QDir(environment.dir.path()).filePath(QStringLiteral("plan.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"kind": "TepoSauna plan", "version": 1, "safetyConfirmed": true,
    "plan": {"readyAt": "2020-01-01T18:00:00Z", "setTemp": 80.0,
             "start": "2020-01-01T17:00:00Z", "state": "pending"}})");
  file.close();
  Open();
  QMessageBox* box = Message();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains(QStringLiteral("program nie działał")))
      << box->text().toStdString();
  // Enter answers with the default, which never switches the heater on.
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !window->PlanView().Message(); }));
  EXPECT_EQ(Stage(), STAGE_MISSED);
  EXPECT_TRUE(Controls(*window).LabPlan->text().startsWith(QStringLiteral("Start pominięty")));
  Ticks(4 * TURN, 1);
  EXPECT_EQ(heaterCommands, 0);
  QTest::mouseClick(Controls(*window).BtPlanCancel, Qt::LeftButton);
  EXPECT_EQ(Stage(), STAGE_NONE);
}

// A damaged plan file is said in the window, not only on the standard output; nothing is taken up.
TEST_F(PlanViewTest, ADamagedPlanFileIsToldInTheWindow) {
  QFile file(QDir(environment.dir.path()).filePath(QStringLiteral("plan.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\"kind\": \"TepoSauna plan\", \"version\": 1, \"plan\": {\"readyAt\": 7");
  file.close();
  Open();
  QMessageBox* box = Message();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(),
            QStringLiteral("Plik planu nagrzewania jest uszkodzony i został pominięty."));
  EXPECT_TRUE(box->informativeText().contains(QStringLiteral("plan.json")));
  Answer(QStringLiteral("OK"));
  EXPECT_EQ(Stage(), STAGE_NONE);
  EXPECT_EQ(Controls(*window).LabPlan->text(), QStringLiteral("Brak planu"));
}
