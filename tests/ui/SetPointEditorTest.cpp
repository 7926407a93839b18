// The set-point editors, driven tick by tick on a fake connection: what the pages show of the
// controller's edit block, how the read is repeated and when the page opens, what it says while
// it cannot, up and down, the scroll bars, and what "Zapisz" queues.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "FakeController.h"
#include "SentRequests.h"
#include "TestWindow.h"
#include "WindowControls.h"

namespace {

// One edit block as the controller loads it: value, lowest, highest, step.
struct Block {
  int value, min, max, step;
};

using Request = TSentRequest;

class SetPointEditorTest : public ::testing::Test {
 protected:
  SetPointEditorTest() {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              true);
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->Remote().SetLinkClock([this] { return now; });
    controller.regs[SaunaMap::REG_SET_TEMP] = 800;
    controller.regs[SaunaMap::REG_SET_WORK_TIME] = 120;
    // The controller loads its edit block on the two start commands.
    environment.client->server = [this](const QByteArray& request) -> std::vector<QByteArray> {
      const int function = static_cast<std::uint8_t>(request[7]);
      if (silent) return {};
      if (function == 3 && FakeController::Word(request, 8) == SaunaMap::EDIT_BLOCK_START) {
        if (silentReads > 0) {
          --silentReads;
          return {};
        }
        // A controller slow to load: the set temperature reaches REG 102 only for this read.
        if (readsToSettle > 0 && --readsToSettle == 0)
          controller.regs[102] = controller.regs[SaunaMap::REG_SET_TEMP];
      }
      const QByteArray answer = controller.Answer(request);
      if (function == 6 && FakeController::Word(request, 8) == SaunaMap::REG_COMMAND) {
        const int command = FakeController::Word(request, 10);
        if (command == SaunaMap::CMD_EDIT_TEMP) Load(tempBlock);
        if (command == SaunaMap::CMD_EDIT_TIME) Load(timeBlock);
      }
      return std::vector<QByteArray>{answer};
    };
    window->show();
  }

  void Load(const Block& b) {
    controller.regs[102] = static_cast<std::uint16_t>(b.value);
    controller.regs[103] = static_cast<std::uint16_t>(b.min);
    controller.regs[104] = static_cast<std::uint16_t>(b.max);
    controller.regs[107] = static_cast<std::uint16_t>(b.step);
  }

  // Ticks until pred holds, at most maxTicks times. The link's clock goes on by a tick each.
  bool TickUntil(const std::function<bool()>& pred, int maxTicks = 300) {
    for (int i = 0; i < maxTicks && !pred(); ++i)
      Ticks(1);
    return pred();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      environment.timer->Tick();
      now = now.addMSecs(100);
    }
  }

  std::vector<Request> Sent() const { return SentRequests(environment.client->written); }
  int BlockReads() const {
    int n = 0;
    for (const Request& r : Sent())
      n += r.function == 3 && r.reg == SaunaMap::EDIT_BLOCK_START && r.countOrValue == 7;
    return n;
  }
  std::vector<Request> Writes() const { return SentWrites(environment.client->written); }
  int Loads() const {
    int n = 0;
    for (const Request& r : Writes())
      n += r.reg == SaunaMap::REG_COMMAND && r.countOrValue == SaunaMap::CMD_EDIT_TEMP;
    return n;
  }

  int Reg(int n) const { return window->Remote().Port().Image().ReadTableREG(n); }
  void SetReg(int n, int v) { window->Remote().Port().Image().WriteTableREG(n, v); }
  TRequestSlots& Slots() { return window->Remote().Port().Slots(); }

  // Opens an editor by a click on its navigation button and runs until its block is in.
  void OpenAndRead(TPictureButton* navigation, TPictureButton* write) {
    QTest::mouseClick(navigation, Qt::LeftButton);
    ASSERT_TRUE(TickUntil([&] { return write->isEnabled(); }));
  }

  // A turn of the slot table: the five standing polls and a one-shot, three ticks each.
  static constexpr int TURN = 6 * 3;

  TestWindowEnvironment environment;
  FakeController controller;
  Block tempBlock{800, 400, 1100, 10};
  Block timeBlock{120, 30, 630, 10};
  // The controller answers nothing (silent), leaves this many block reads unanswered, or loads
  // the set temperature into REG 102 only for the readsToSettle-th block read after its load.
  bool silent = false;
  int silentReads = 0;
  int readsToSettle = 0;
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(18, 0));
  std::unique_ptr<TMainWindow> window;
};

}  // namespace

TEST_F(SetPointEditorTest, PagesShowTheBlockAsRead) {
  struct {
    bool temp;
    Block block;
    int setPoint;  // REG 14 or REG 55
    int barMin, barMax, barPos;
    const char *value, *max, *min;
  } cases[] = {
      {true, {905, 400, 1100, 10}, 905, 40, 110, 90, "90", "110", "40"},
      // A range that excludes the bar's previous position leaves the value read alone.
      {true, {905, 600, 1100, 10}, 905, 60, 110, 90, "90", "110", "60"},
      {false, {120, 30, 630, 10}, 120, 3, 63, 12, "02:00", "10:30", "00:30"},
      {false, {75, 30, 60, 5}, 75, 3, 6, 6, "01:15", "01:00", "00:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block.value);
    (c.temp ? tempBlock : timeBlock) = c.block;
    controller.regs[c.temp ? SaunaMap::REG_SET_TEMP : SaunaMap::REG_SET_WORK_TIME] =
        static_cast<std::uint16_t>(c.setPoint);
    QScrollBar* bar = c.temp ? Controls(*window).ScBarSetTemp : Controls(*window).ScBarSetTime;
    QLabel* labels[] = {c.temp ? Controls(*window).LabSetTemp : Controls(*window).LabSetTime,
                        c.temp ? Controls(*window).LabSetTempMax : Controls(*window).LabSetTimeMax,
                        c.temp ? Controls(*window).LabSetTempMin : Controls(*window).LabSetTimeMin};
    Ticks(2 * TURN);  // the standing polls bring the set point into the image
    const int readsBefore = BlockReads();
    OpenAndRead(c.temp ? Controls(*window).BtSelTabTemp : Controls(*window).BtSelTabTime,
                c.temp ? Controls(*window).BtSetTempWrite : Controls(*window).BtSetTimeWrite);
    EXPECT_EQ(bar->minimum(), c.barMin);
    EXPECT_EQ(bar->maximum(), c.barMax);
    EXPECT_EQ(bar->value(), c.barPos);
    EXPECT_EQ(labels[0]->text(), QLatin1String(c.value));
    EXPECT_EQ(labels[1]->text(), QLatin1String(c.max));
    EXPECT_EQ(labels[2]->text(), QLatin1String(c.min));
    // The refresh did not put the bar's position back into REG 102.
    EXPECT_EQ(Reg(102), c.block.value);
    Ticks(2 * TURN);
    EXPECT_EQ(BlockReads(), readsBefore + 1) << "matched: no repeat";
  }
}

// A controller slow to load its edit block: while the read repeats, the page shows the set point
// as polled, says it is reading and takes no step (the next read would undo it); once a read has
// found the set point a step stays, and "Zapisz" writes it.
TEST_F(SetPointEditorTest, TheEditorOpensOnlyOnceTheControllerHasLoadedTheSetPoint) {
  tempBlock = {880, 400, 1100, 10};  // an earlier edit's value
  controller.regs[SaunaMap::REG_SET_TEMP] = 910;
  readsToSettle = 3;
  Ticks(TURN);
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  ASSERT_TRUE(TickUntil([&] { return BlockReads() == 2; }));  // the first read, repeated
  for (QWidget* w : std::initializer_list<QWidget*>{
           Controls(*window).BtSetTempUp, Controls(*window).BtSetTempDn,
           Controls(*window).BtSetTempWrite, Controls(*window).ScBarSetTemp})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(Controls(*window).LabSetTempNote->text(), QString::fromUtf8("Odczyt…"));
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("91"));
  QTest::mouseClick(Controls(*window).BtSetTempUp, Qt::LeftButton);
  EXPECT_EQ(Reg(102), 880);

  ASSERT_TRUE(TickUntil([&] { return Controls(*window).BtSetTempWrite->isEnabled(); }));
  EXPECT_EQ(BlockReads(), 3);
  EXPECT_EQ(Controls(*window).LabSetTempNote->text(), QString());
  QTest::mouseClick(Controls(*window).BtSetTempUp, Qt::LeftButton);
  QTest::mouseClick(Controls(*window).BtSetTempUp, Qt::LeftButton);
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("93"));
  Ticks(2 * TURN);
  EXPECT_EQ(BlockReads(), 3);
  EXPECT_EQ(Reg(102), 930);
  const size_t before = Writes().size();
  QTest::mouseClick(Controls(*window).BtSetTempWrite, Qt::LeftButton);
  ASSERT_TRUE(TickUntil([&] { return Writes().size() == before + 2; }));
  EXPECT_EQ(Writes()[before].reg, SaunaMap::REG_EDIT_VALUE);
  EXPECT_EQ(Writes()[before].countOrValue, 930);
  EXPECT_EQ(Writes()[before + 1].countOrValue, SaunaMap::CMD_STORE_TEMP);
}

// A controller that never loads the set point, or never answers the block read: the reads end
// after their repeats or retries, the page says so, and "Zapisz" sends nothing.
TEST_F(SetPointEditorTest, AnEditorThatCannotReadItsBlockSaysSoAndWritesNothing) {
  struct {
    int blockValue, readsToSettle, silentReads;
    int reads;  // block reads sent
    const char* note;
  } cases[] = {
      {880, -1, 0, 1 + TSetPointEdit::MAX_REPEATS,
       "Sterownik nie wczytał nastawy – otwórz edytor ponownie"},
      {910, 0, 4, 1 + TSetPointEdit::MAX_READ_RETRIES,
       "Sterownik nie odpowiada – otwórz edytor ponownie"},
  };
  controller.regs[SaunaMap::REG_SET_TEMP] = 910;
  Ticks(TURN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    tempBlock = {c.blockValue, 400, 1100, 10};
    readsToSettle = c.readsToSettle;
    silentReads = c.silentReads;
    const int readsBefore = BlockReads();
    const size_t writesBefore = Writes().size();
    QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
    ASSERT_TRUE(TickUntil(
        [&] { return Controls(*window).LabSetTempNote->text() == QString::fromUtf8(c.note); },
        20 * TURN));
    Ticks(2 * TURN);
    EXPECT_EQ(BlockReads() - readsBefore, c.reads);
    EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("91"));
    EXPECT_FALSE(Controls(*window).BtSetTempWrite->isEnabled());
    QTest::mouseClick(Controls(*window).BtSetTempWrite, Qt::LeftButton);
    window->BtSetTempWriteClick();
    Ticks(TURN);
    EXPECT_EQ(Writes().size(), writesBefore + 1);  // the load command alone
  }
}

// An editor opened while the link is down shows the set point as polled and queues nothing; when
// the link is back it loads by itself and opens. One open across a drop is closed while the link
// is down ("Zapisz" sends nothing) and loads anew when it is back.
TEST_F(SetPointEditorTest, AnEditorWaitsForTheLinkAndLoadsWhenItComesBack) {
  Ticks(2 * TURN);
  const auto dropLink = [&] {
    silent = true;
    return TickUntil([&] { return !window->Remote().Live(); });
  };
  const auto expectClosed = [&] {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Controls(*window).BtSetTempUp, Controls(*window).BtSetTempDn,
             Controls(*window).BtSetTempWrite, Controls(*window).ScBarSetTemp})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(Controls(*window).LabSetTempNote->text(), QString::fromUtf8("Brak połączenia"));
  };
  ASSERT_TRUE(dropLink());
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("80"));
  expectClosed();
  Ticks(2 * TURN);
  EXPECT_EQ(Slots().Count(), 5);

  silent = false;
  ASSERT_TRUE(TickUntil([&] { return Loads() == 1; }));
  EXPECT_EQ(Controls(*window).LabSetTempNote->text(), QString::fromUtf8("Odczyt…"));
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("80"));
  ASSERT_TRUE(TickUntil([&] { return Controls(*window).BtSetTempWrite->isEnabled(); }));
  QTest::mouseClick(Controls(*window).BtSetTempUp, Qt::LeftButton);
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("81"));

  ASSERT_TRUE(dropLink());
  expectClosed();
  const size_t writes = Writes().size();
  QTest::mouseClick(Controls(*window).BtSetTempWrite, Qt::LeftButton);
  window->BtSetTempWriteClick();
  silent = false;
  ASSERT_TRUE(TickUntil([&] { return Controls(*window).BtSetTempWrite->isEnabled(); }));
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(Writes().size(), writes + 1);  // the load command alone
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("80"));
  EXPECT_EQ(Controls(*window).LabSetTempNote->text(), QString());
}

TEST_F(SetPointEditorTest, UpAndDownStepWithinTheLimits) {
  struct {
    bool up;
    int value, min, max, step, expected;
  } cases[] = {
      {true, 900, 400, 1100, 10, 910},   {true, 1095, 400, 1100, 10, 1100},
      {true, 1100, 400, 1100, 10, 1100}, {true, 900, 400, 1100, 0, 900},
      {false, 900, 400, 1100, 10, 890},  {false, 405, 400, 1100, 10, 400},
      {false, 400, 400, 1100, 10, 400},  {false, 900, 400, 1100, 0, 900},
  };
  struct {
    TPictureButton *navigation, *write, *up, *down;
    QLabel* label;
    bool temp;
  } pages[] = {
      {Controls(*window).BtSelTabTemp, Controls(*window).BtSetTempWrite,
       Controls(*window).BtSetTempUp, Controls(*window).BtSetTempDn, Controls(*window).LabSetTemp,
       true},
      {Controls(*window).BtSelTabTime, Controls(*window).BtSetTimeWrite,
       Controls(*window).BtSetTimeUp, Controls(*window).BtSetTimeDn, Controls(*window).LabSetTime,
       false},
  };
  for (const auto& page : pages) {
    OpenAndRead(page.navigation, page.write);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << page.temp << " " << (c.up ? "up " : "down ") << c.value
                                      << " step " << c.step);
      SetReg(102, c.value);
      SetReg(103, c.min);
      SetReg(104, c.max);
      SetReg(107, c.step);
      QTest::mouseClick(c.up ? page.up : page.down, Qt::LeftButton);
      EXPECT_EQ(Reg(102), c.expected);
      EXPECT_EQ(page.label->text(),
                page.temp ? QString::number(c.expected / 10) : window->TimeValToStr(c.expected));
    }
  }
}

TEST_F(SetPointEditorTest, ScrollBarSetsTheValueInTensAndRefreshes) {
  tempBlock = {905, 395, 1100, 10};
  controller.regs[SaunaMap::REG_SET_TEMP] = 905;
  OpenAndRead(Controls(*window).BtSelTabTemp, Controls(*window).BtSetTempWrite);
  struct {
    int position, value;
    const char* label;
  } cases[] = {{100, 1000, "100"}, {110, 1100, "110"}, {39, 395, "39"}};
  for (const auto& c : cases) {
    Controls(*window).ScBarSetTemp->setValue(c.position);
    EXPECT_EQ(Reg(102), c.value) << c.position;
    EXPECT_EQ(Controls(*window).LabSetTemp->text(), QLatin1String(c.label));
  }
  // The work-time bar does not act on the temperature edit.
  Controls(*window).ScBarSetTime->setValue(20);
  EXPECT_EQ(Reg(102), 395);
}

TEST_F(SetPointEditorTest, WriteQueuesTheValueAndTheStoreCommandOfThePage) {
  struct {
    TPictureButton *navigation, *write;
    int value, store;
  } cases[] = {
      {Controls(*window).BtSelTabTemp, Controls(*window).BtSetTempWrite, 800,
       SaunaMap::CMD_STORE_TEMP},
      {Controls(*window).BtSelTabTime, Controls(*window).BtSetTimeWrite, 120,
       SaunaMap::CMD_STORE_TIME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    OpenAndRead(c.navigation, c.write);
    ASSERT_TRUE(TickUntil([&] { return Slots().Count() == 5; }));  // the chain has ended
    QTest::mouseClick(c.write, Qt::LeftButton);
    ASSERT_EQ(Slots().Count(), 7);
    // Both one-shot writes, the value in the lower slot; no completion event, no refresh.
    EXPECT_EQ(Slots().GetFunctionCode(6), 6);
    EXPECT_EQ(Slots().GetRegNum(6), 102);
    EXPECT_EQ(Slots().GetRegValue(6), c.value);
    EXPECT_EQ(Slots().GetFunctionCode(7), 6);
    EXPECT_EQ(Slots().GetRegNum(7), 2);
    EXPECT_EQ(Slots().GetRegValue(7), c.store);
    const size_t before = Writes().size();
    ASSERT_TRUE(TickUntil([&] { return Writes().size() == before + 2; }));
    EXPECT_EQ(Writes()[before].reg, 102);
    EXPECT_EQ(Writes()[before + 1].countOrValue, c.store);
  }
}

// With room for only one more request the value and its store command are not split: neither
// is queued, and the page says why.
TEST_F(SetPointEditorTest, AFullTableRefusesTheStoreWholeAndSaysSo) {
  OpenAndRead(Controls(*window).BtSelTabTemp, Controls(*window).BtSetTempWrite);
  ASSERT_TRUE(TickUntil([&] { return Slots().Count() == 5; }));
  while (Slots().Count() < TRequestSlots::SLOT_COUNT - 1)
    Slots().AddReadRegister(1, SaunaMap::REG_TEMP, SLOT_MODE_SINGLE);
  QTest::mouseClick(Controls(*window).BtSetTempWrite, Qt::LeftButton);
  EXPECT_EQ(Slots().Count(), TRequestSlots::SLOT_COUNT - 1);
  EXPECT_EQ(Controls(*window).LabSetTempNote->text(),
            QStringLiteral("Zbyt wiele poleceń naraz – nastawa nie została zapisana"));
  Ticks(3 * TURN);
  for (const Request& r : Writes())
    EXPECT_NE(r.reg, SaunaMap::REG_EDIT_VALUE);
}

TEST_F(SetPointEditorTest, NothingIsWrittenBeforeTheBlockIsInNorOutsideItsLimits) {
  // Right after opening, REG 102 is 0 and the limits are unknown: the page's controls are
  // disabled and the handlers do nothing.
  Ticks(TURN);
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  EXPECT_EQ(Reg(102), 0);
  for (QWidget* w : std::initializer_list<QWidget*>{
           Controls(*window).BtSetTempUp, Controls(*window).BtSetTempDn,
           Controls(*window).BtSetTempWrite, Controls(*window).ScBarSetTemp})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  QTest::mouseClick(Controls(*window).BtSetTempWrite, Qt::LeftButton);
  window->BtSetTempWriteClick();
  Controls(*window).ScBarSetTemp->setValue(100);
  EXPECT_EQ(Reg(102), 0);
  EXPECT_EQ(Slots().Count(), 6);  // the start command only

  ASSERT_TRUE(TickUntil([&] { return Controls(*window).BtSetTempWrite->isEnabled(); }));
  EXPECT_TRUE(Controls(*window).ScBarSetTemp->isEnabled());
  EXPECT_FALSE(Controls(*window).BtSetTimeWrite->isEnabled());  // the other page has no block
  ASSERT_TRUE(TickUntil([&] { return Slots().Count() == 5; }));

  // A value outside the limits as last read is never sent, nor one in another mode.
  for (int value : {399, 1101, 0}) {
    SetReg(102, value);
    window->BtSetTempWriteClick();
    EXPECT_EQ(Slots().Count(), 5) << value;
  }
  SetReg(102, 900);
  Controls(*window).BtSelTabMain->click();
  window->BtSetTempWriteClick();
  EXPECT_EQ(Slots().Count(), 5);

  // Opening the editor again starts a new edit: disabled until its block is in.
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  EXPECT_FALSE(Controls(*window).BtSetTempWrite->isEnabled());
  window->BtSetTempWriteClick();
  EXPECT_EQ(Slots().Count(), 6);
}

TEST_F(SetPointEditorTest, LeavingForTheMainPageBeforeTheAnswerReadsTheBlockWithoutRefresh) {
  tempBlock = {905, 400, 1100, 10};
  controller.regs[SaunaMap::REG_SET_TEMP] = 900;  // would repeat if the editor were open
  Ticks(TURN);
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  Controls(*window).BtSelTabMain->click();
  ASSERT_TRUE(TickUntil([&] { return BlockReads() == 1; }));
  Ticks(3 * TURN);
  EXPECT_EQ(BlockReads(), 1);
  EXPECT_EQ(Reg(102), 905);                                               // stored by the read
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("90"));  // as polled, at the open
  EXPECT_EQ(Controls(*window).TabControl->currentWidget(), Controls(*window).TabPanel);
  EXPECT_FALSE(Controls(*window).BtSetTempWrite->isEnabled());
}

// The temperature's load command, not sent yet, is taken back: only the work-time edit goes out.
TEST_F(SetPointEditorTest, OpeningTheWorkTimeEditorBeforeTheAnswerLeavesOnlyTheWorkTimeEdit) {
  Ticks(TURN);
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  QTest::mouseClick(Controls(*window).BtSelTabTime, Qt::LeftButton);
  ASSERT_TRUE(TickUntil([&] { return BlockReads() == 1; }));
  Ticks(3 * TURN);
  EXPECT_EQ(BlockReads(), 1);
  EXPECT_EQ(Loads(), 0);
  EXPECT_EQ(Controls(*window).LabSetTime->text(), QStringLiteral("02:00"));
  EXPECT_EQ(Controls(*window).LabSetTimeMax->text(), QStringLiteral("10:30"));
  EXPECT_EQ(Controls(*window).LabSetTemp->text(), QStringLiteral("80"));
  EXPECT_TRUE(Controls(*window).BtSetTimeWrite->isEnabled());
  EXPECT_FALSE(Controls(*window).BtSetTempWrite->isEnabled());
}

TEST_F(SetPointEditorTest, ARepeatingReadStopsOnceTheUserLeftItsEditor) {
  // A controller that never loads the set temperature keeps the read repeating on its page.
  tempBlock = {905, 400, 1100, 10};
  controller.regs[SaunaMap::REG_SET_TEMP] = 900;
  QTest::mouseClick(Controls(*window).BtSelTabTemp, Qt::LeftButton);
  ASSERT_TRUE(TickUntil([&] { return BlockReads() >= 2; }));

  // On the work-time page the temperature read ends, and does not undo the user's change.
  OpenAndRead(Controls(*window).BtSelTabTime, Controls(*window).BtSetTimeWrite);
  QTest::mouseClick(Controls(*window).BtSetTimeUp, Qt::LeftButton);
  EXPECT_EQ(Reg(102), 130);
  const int reads = BlockReads();
  Ticks(3 * TURN);
  EXPECT_EQ(BlockReads(), reads);
  QTest::mouseClick(Controls(*window).BtSetTimeUp, Qt::LeftButton);
  EXPECT_EQ(Reg(102), 140);
  EXPECT_EQ(Controls(*window).LabSetTime->text(), QStringLiteral("02:20"));
}
