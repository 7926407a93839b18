// The window by keyboard alone, on a fake connection to a controller with every device: the pages
// opened by Ctrl+1 ... Ctrl+5, the order Tab and Shift+Tab take on each, the focus mark, Space
// and Enter on a button, the editors' keys within the limits and what "Zapisz" then sends, Enter
// in the connection page's edits, and Escape closing the window's dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "ControllerChoiceDialog.h"
#include "FakeController.h"
#include "PlanDialog.h"
#include "SentRequests.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              true);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->Remote().SetLinkClock([this] { return now; });
    controller.switchesDevices = true;
    controller.regs[SaunaMap::REG_CONFIG_TYPE] = 30;
    for (int reg : {SaunaMap::REG_HAS_AROMA, SaunaMap::REG_HAS_VENT, SaunaMap::REG_HAS_LIGHT2})
      controller.regs[reg] = 1;
    controller.regs[SaunaMap::REG_SET_TEMP] = 800;
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = 120;
    // The controller loads its edit block on the editors' start commands.
    environment.client->server = [this](const QByteArray& request) {
      const QByteArray answer = controller.Answer(request);
      if (request[7] == 6 && FakeController::Word(request, 8) == SaunaMap::REG_COMMAND) {
        const int command = FakeController::Word(request, 10);
        if (command == SaunaMap::CMD_EDIT_TEMP) Load(800, 400, 1100);
        if (command == SaunaMap::CMD_EDIT_TIME) Load(120, 30, 630);
      }
      return std::vector<QByteArray>{answer};
    };
    environment.client->connected = true;
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(TickUntil([this] { return window->Remote().Live(); }));
    Ticks(18);  // a whole turn, so every reading is in
  }

  void Load(int value, int min, int max) {
    controller.regs[102] = static_cast<std::uint16_t>(value);
    controller.regs[103] = static_cast<std::uint16_t>(min);
    controller.regs[104] = static_cast<std::uint16_t>(max);
    controller.regs[107] = 10;
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      environment.timer->Tick();
      now = now.addMSecs(100);
    }
  }
  bool TickUntil(const std::function<bool()>& pred, int maxTicks = 300) {
    for (int i = 0; i < maxTicks && !pred(); ++i)
      Ticks(1);
    return pred();
  }

  // A key where the keyboard's focus is (the active window's, a dialog's too).
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), key, mods);
  }
  // A dialog of the window made the active window, as the desktop makes one that opens; the
  // keys then go to it.
  static bool Activate(QWidget* dialog) {
    dialog->activateWindow();
    return WaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000);
  }
  QString Focused() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
  }
  void OpenPage(int place) { Key(static_cast<Qt::Key>(Qt::Key_1 + place), Qt::ControlModifier); }
  // Opens an editor by its key and runs until its block is in.
  void OpenEditor(int place, QWidget* write) {
    OpenPage(place);
    ASSERT_TRUE(TickUntil([&] { return write->isEnabled(); }));
  }
  std::vector<TSentRequest> Writes() const { return SentWrites(environment.client->written); }

  TestWindowEnvironment environment;
  FakeController controller;
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(18, 0));
  std::unique_ptr<TMainWindow> window;
};

}  // namespace

// Each page's key opens it with the focus on its first control; Tab goes through its controls in
// reading order and the navigation bar, back to the first, and Shift+Tab goes back. The controls
// of the other pages, and those greyed out (the plan's cancel without a plan), are passed over.
TEST_F(KeyboardTest, EachPageKeyOpensItsPageAndTabGoesThroughItInReadingOrder) {
  const QStringList bar = {"BtSelTabMain", "BtSelTabTemp", "BtSelTabTime", "BtSelTabParam",
                           "BtSelTabSettings"};
  const struct {
    int place;
    QWidget* page;
    QStringList controls;
  } pages[] = {
      {1,
       Controls(*window).TabSetTemp,
       {"BtSetTempUp", "BtSetTempDn", "BtSetTempWrite", "ScBarSetTemp"}},
      {2,
       Controls(*window).TabSetTime,
       {"BtSetTimeUp", "BtSetTimeDn", "BtSetTimeWrite", "ScBarSetTime"}},
      {3, Controls(*window).TabSetSauna, {"BtPlanCurve"}},
      // While polling runs, the address and port are locked and passed over.
      {4,
       Controls(*window).TabConfig,
       {"CheckBoxIPConst", "CheckBoxIPAuto", "CheckBoxConnectAuto", "BtWiFiConnect"}},
      {0,
       Controls(*window).TabPanel,
       {"BtPlan", "BtSaunaMode", "BtAromaSS", "BtVentSS", "BtLight2SS", "BtLight1SS",
        "BtHeaterSS"}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.place);
    OpenPage(p.place);
    EXPECT_EQ(Controls(*window).TabControl->currentWidget(), p.page);
    // An editor's page keeps the focus itself until its block is in, then hands it to its arrow.
    TickUntil([] {
      return QApplication::focusWidget() != nullptr &&
             QApplication::focusWidget()->focusPolicy() != Qt::NoFocus;
    });
    const QStringList cycle = p.controls + bar;
    QStringList tabbed;
    for (int i = 0; i < cycle.size(); ++i) {
      tabbed << Focused();
      Key(Qt::Key_Tab);
    }
    EXPECT_EQ(tabbed, cycle);
    EXPECT_EQ(Focused(), cycle.first());
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), cycle.last());
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), cycle[cycle.size() - 2]);
  }
}

// The focused picture button wears the window's focus blue round its edge, and only then.
TEST_F(KeyboardTest, TheFocusedPictureButtonIsMarked) {
  TPictureButton* bt = Controls(*window).BtSelTabTime;
  const auto edge = [bt] {
    QImage image(bt->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bt->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(1, bt->height() / 2);
  };
  EXPECT_NE(edge(), TPictureButton::FocusColor());
  bt->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();  // the repaint the focus asked for
  EXPECT_EQ(edge(), TPictureButton::FocusColor());
}

// Space and Enter on a device button send its command as a click does, and the press feedback
// comes back undimmed.
TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedButton) {
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    Controls(*window).BtLight1SS->setFocus(Qt::TabFocusReason);
    const bool wasOn = controller.coils[42];
    Key(key);
    ASSERT_TRUE(TickUntil([&] { return controller.coils[42] != wasOn; }));
    EXPECT_EQ(Writes().back(), (TSentRequest{6, SaunaMap::REG_COMMAND, SaunaMap::CMD_LIGHT1}));
    EXPECT_EQ(Controls(*window).BtLight1SS->opacity(), 1.0);
    TickUntil([&] { return !Controls(*window).BtLight1SS->Pending(); });
  }
}

// The editors' keys step the value as the arrows and the scroll bar do, on whichever of the
// page's controls has the focus, and never past the limits; "Zapisz" by Enter stores it.
TEST_F(KeyboardTest, EditorKeysStepTheValueWithinItsLimits) {
  struct Press {
    int tabsBefore;  // Tab presses first, moving the focus along the page
    Qt::Key key;
    const char* shown;
  };
  const struct {
    int place;
    QWidget* write;
    QLabel* value;
    std::vector<Press> presses;
    int stored;  // REG 102 written by "Zapisz"
    int storeCommand;
  } editors[] = {
      {1,
       Controls(*window).BtSetTempWrite,
       Controls(*window).LabSetTemp,
       {{0, Qt::Key_Up, "81"},
        {0, Qt::Key_Right, "82"},
        {0, Qt::Key_Down, "81"},
        {1, Qt::Key_Left, "80"},
        {1, Qt::Key_PageUp, "90"},
        {1, Qt::Key_PageUp, "100"},  // on the scroll bar: Up still means up
        {0, Qt::Key_PageUp, "110"},
        {0, Qt::Key_Up, "110"},
        {0, Qt::Key_Home, "40"},
        {0, Qt::Key_Down, "40"},
        {0, Qt::Key_PageDown, "40"},
        {0, Qt::Key_End, "110"},
        {0, Qt::Key_PageDown, "100"}},
       1000,
       SaunaMap::CMD_STORE_TEMP},
      {2,
       Controls(*window).BtSetTimeWrite,
       Controls(*window).LabSetTime,
       {{0, Qt::Key_PageUp, "03:40"},
        {0, Qt::Key_PageUp, "05:20"},
        {0, Qt::Key_End, "10:30"},
        {0, Qt::Key_PageDown, "08:50"},
        {0, Qt::Key_Home, "00:30"},
        {0, Qt::Key_PageUp, "02:10"}},
       130,
       SaunaMap::CMD_STORE_TIME},
  };
  for (const auto& e : editors) {
    SCOPED_TRACE(e.place);
    OpenEditor(e.place, e.write);
    for (const Press& p : e.presses) {
      SCOPED_TRACE(p.shown);
      for (int i = 0; i < p.tabsBefore; ++i)
        Key(Qt::Key_Tab);
      Key(p.key);
      EXPECT_EQ(e.value->text(), QLatin1String(p.shown));
    }
    // Tab on to "Zapisz", and Enter.
    for (int i = 0; i < 12 && QApplication::focusWidget() != e.write; ++i)
      Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), e.write);
    Key(Qt::Key_Return);
    ASSERT_TRUE(TickUntil([&] {
      return Writes().back().reg == SaunaMap::REG_COMMAND &&
             Writes().back().countOrValue == e.storeCommand;
    }));
    const std::vector<TSentRequest> writes = Writes();
    EXPECT_EQ(writes[writes.size() - 2], (TSentRequest{6, SaunaMap::REG_EDIT_VALUE, e.stored}));
  }
}

// Enter in the address or the port edit starts polling as "SERWER START" does; with a port the
// start refuses, the message says so and Escape closes it.
TEST_F(KeyboardTest, EnterInTheConnectionEditsStarts) {
  TModbusTcpPort& port = window->Remote().Port();
  for (QLineEdit* edit : {Controls(*window).EditTCP_IPNum, Controls(*window).EditTCP_PortNum}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    OpenPage(4);
    Controls(*window).BtWiFiConnect->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Space);
    ASSERT_TRUE(TickUntil([&] { return !port.Polling(); }));
    EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER START"));
    edit->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    EXPECT_TRUE(port.Polling());
    EXPECT_EQ(Controls(*window).LabSSSerwer->text(), QStringLiteral("SERWER STOP"));
  }

  Controls(*window).BtWiFiConnect->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Space);
  ASSERT_TRUE(TickUntil([&] { return !port.Polling(); }));
  Controls(*window).EditTCP_PortNum->setText(QStringLiteral("70000"));
  Controls(*window).EditTCP_PortNum->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Return);
  EXPECT_FALSE(port.Polling());
  QMessageBox* box = window->findChild<QMessageBox*>();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Activate(box));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !window->findChild<QMessageBox*>(); }, 2000));
}

// Escape closes the plan's dialog (opened by Enter on its button) and the choice among several
// controllers without a choice.
TEST_F(KeyboardTest, EscapeClosesTheDialogs) {
  Controls(*window).BtPlan->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Return);  // Enter presses a push button as Space does
  QDialog* plan = window->findChild<TPlanDialog*>();
  ASSERT_NE(plan, nullptr);
  auto* choice = new TControllerChoiceDialog(
      {{QStringLiteral("127.0.0.9"), 50, 0x255}, {QStringLiteral("127.0.0.10"), 50, 0x255}},
      window.get());
  choice->setAttribute(Qt::WA_DeleteOnClose);
  for (QDialog* dialog : {plan, static_cast<QDialog*>(choice)}) {
    SCOPED_TRACE(dialog->metaObject()->className());
    dialog->open();
    ASSERT_TRUE(Activate(dialog));
    QSignalSpy rejected(dialog, &QDialog::rejected);
    Key(Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
  }
  EXPECT_TRUE(WaitFor([&] { return !window->findChild<TControllerChoiceDialog*>(); }, 2000));
}
