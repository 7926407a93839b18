// A window for pictures of the window in its states: its settings (127.0.0.1:1502, fixed
// address), a fake controller that answers from a room heated on the test's clock and loads its
// edit block on the two start commands of the editors, and the clock of its heat-up. With poll the
// window starts polling at once (on the fake client). The ready notice goes to the desktop's list
// or lights the window's own mark.
#pragma once

#include <QDateTime>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FakeController.h"
#include "MainWindow.h"
#include "MarkNotifier.h"
#include "TestRoom.h"
#include "TestWindow.h"

struct TSceneWindow {
  enum TNotice { NOTICE_LIST, NOTICE_MARK };

  explicit TSceneWindow(bool poll, TNotice notice = NOTICE_LIST) {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              poll);
    TTepoEnvironment env = environment.Make();
    env.clock = [this] { return start.addMSecs(std::llround(minutes * 60000)); };
    if (notice == NOTICE_MARK) {
      env.makeNotifier = [](const std::function<void(const QString&)>& showMark) {
        return new TMarkNotifier(showMark);
      };
    }
    window = std::make_unique<TMainWindow>(nullptr, env);
    environment.client->server = [this](const QByteArray& request) {
      controller.regs[SaunaMap::REG_TEMP] = static_cast<std::uint16_t>(std::lround(room.temp * 10));
      controller.regs[SaunaMap::REG_SET_TEMP] =
          static_cast<std::uint16_t>(std::lround(room.setTemp * 10));
      controller.coils[SaunaMap::COIL_HEATER] = room.heater;
      const QByteArray answer = controller.Answer(request);
      const int function = static_cast<std::uint8_t>(request[7]);
      if (function == 6 && FakeController::Word(request, 8) == SaunaMap::REG_COMMAND) {
        const int command = FakeController::Word(request, 10);
        // It loads the set point, as a controller does: the editor opens on it.
        if (command == SaunaMap::CMD_EDIT_TEMP)
          LoadBlock(controller.regs[SaunaMap::REG_SET_TEMP], 400, 1100, 5);
        if (command == SaunaMap::CMD_EDIT_TIME)
          LoadBlock(controller.regs[SaunaMap::REG_SET_WORK_TIME], 30, 630, 10);
      }
      return std::vector<QByteArray>{answer};
    };
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = 180;
    controller.regs[SaunaMap::REG_WORK_TIMER] = 47;
    controller.regs[SaunaMap::REG_CONTROLLER_TYPE] = 65;
    controller.regs[SaunaMap::REG_FIRMWARE] = 0x213;
    controller.regs[SaunaMap::REG_HAS_LIGHT2] = 1;
    controller.regs[SaunaMap::REG_HAS_VENT] = 1;
    controller.regs[SaunaMap::REG_HEATING_TYPE] = 1;
    controller.regs[SaunaMap::REG_CONFIG_TYPE] = 1;
    controller.coils[SaunaMap::COIL_LIGHT1] = true;
    window->show();
    QCoreApplication::sendPostedEvents();
  }

  void LoadBlock(int value, int min, int max, int step) {
    controller.regs[SaunaMap::REG_EDIT_VALUE] = static_cast<std::uint16_t>(value);
    controller.regs[SaunaMap::REG_EDIT_MIN] = static_cast<std::uint16_t>(min);
    controller.regs[SaunaMap::REG_EDIT_MAX] = static_cast<std::uint16_t>(max);
    controller.regs[SaunaMap::REG_EDIT_STEP] = static_cast<std::uint16_t>(step);
  }

  // One port tick; the room and the clock move on by MINUTES_PER_TICK.
  void Tick() {
    minutes += MINUTES_PER_TICK;
    room.Advance(MINUTES_PER_TICK);
    environment.timer->Tick();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      Tick();
  }
  bool TickUntil(const std::function<bool()>& pred, int maxTicks) {
    for (int i = 0; i < maxTicks && !pred(); ++i)
      Tick();
    return pred();
  }

  static constexpr double MINUTES_PER_TICK = 0.05;
  static constexpr int TURN = 5 * 3;  // the standing polls, three ticks each

  TestWindowEnvironment environment;
  FakeController controller;
  TTestRoom room;
  const QDateTime start = QDateTime(QDate(2026, 12, 12), QTime(18, 0));
  double minutes = 0;
  std::unique_ptr<TMainWindow> window;
};
