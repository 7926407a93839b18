#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestSlots.h"

namespace {

// Serves the table as the port does after each request: close the active slot, choose the next.
int ServeNext(TRequestSlots& table) {
  table.CloseActiveSlot();
  table.GetNext();
  return table.ActiveSlot();
}

void AddStandingPolls(TRequestSlots& table) {
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(table.AddReadRegisters(1, 10 * i, 2, SLOT_MODE_MULTI), i + 1);
}

}  // namespace

TEST(RequestSlots, EnqueueOperationsFillTheSlot) {
  TRequestSlots table;
  const struct {
    int num;
    TSlotMode mode;
    int function, regNum, regCount, regValue;
  } expected[] = {
      {table.AddReadCoils(7, 0, 128, SLOT_MODE_MULTI), SLOT_MODE_MULTI, 1, 0, 128, 0},
      {table.AddReadRegister(7, 14, SLOT_MODE_SINGLE), SLOT_MODE_SINGLE, 4, 14, 1, 0},
      {table.AddReadRegisters(7, 102, 7, SLOT_MODE_SINGLE), SLOT_MODE_SINGLE, 4, 102, 7, 0},
      {table.AddWriteRegister(7, 2, 111), SLOT_MODE_SINGLE, 6, 2, 1, 111},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.num, i + 1);
    EXPECT_EQ(table.GetMode(e.num), e.mode);
    EXPECT_EQ(table.GetStatus(e.num), SLOT_STATUS_WAIT);
    EXPECT_EQ(table.GetSlaveAddr(e.num), 7);
    EXPECT_EQ(table.GetFunctionCode(e.num), e.function);
    EXPECT_EQ(table.GetRegNum(e.num), e.regNum);
    EXPECT_EQ(table.GetRegCount(e.num), e.regCount);
    EXPECT_EQ(table.GetRegValue(e.num), e.regValue);
  }
  EXPECT_EQ(table.Count(), 4);
}

TEST(RequestSlots, FullTableRefusesAndClearKeepsTheValue) {
  TRequestSlots table;
  for (int i = 1; i <= 30; ++i)
    ASSERT_EQ(table.AddWriteRegister(1, 2, 100 + i), i);
  EXPECT_EQ(table.AddWriteRegister(1, 2, 999), 0);
  EXPECT_EQ(table.Count(), 30);
  table.SetOnSlotEnd(0, [](int) { FAIL(); });  // the lost request's 0 changes nothing

  const std::uint64_t firstTicket = table.GetTicket(7);
  table.Clear(7);
  EXPECT_EQ(table.GetTicket(7), 0u);
  EXPECT_EQ(table.Count(), 29);
  EXPECT_EQ(table.GetMode(7), SLOT_MODE_NONE);
  EXPECT_EQ(table.GetStatus(7), SLOT_STATUS_STOP);
  EXPECT_EQ(table.GetRegValue(7), 107);  // kept until the slot is reused
  EXPECT_EQ(table.AddReadRegister(1, 14, SLOT_MODE_SINGLE), 7);
  EXPECT_EQ(table.GetRegValue(7), 0);
  EXPECT_GT(table.GetTicket(7), table.GetTicket(30));  // the reuse is a request of its own
  EXPECT_NE(table.GetTicket(7), firstTicket);
}

TEST(RequestSlots, SlotNumbersOutsideTheTableAreIgnored) {
  TRequestSlots table;
  for (int num : {0, -1, 31}) {
    table.SetRegNum(num, 5);
    table.SetRegTable(num, 0, 5);
    table.Clear(num);
    EXPECT_EQ(table.GetRegNum(num), 0);
    EXPECT_EQ(table.GetRegTable(num, 0), 0);
  }
  table.SetRegTable(1, 31, 9);
  table.SetRegTable(1, 32, 9);
  EXPECT_EQ(table.GetRegTable(1, 31), 9);
  EXPECT_EQ(table.GetRegTable(1, 32), 0);
  EXPECT_EQ(table.Count(), 0);

  // With no active slot, closing, completing and repeating change nothing.
  table.AddReadRegister(1, 14, SLOT_MODE_SINGLE);
  table.CloseActiveSlot();
  table.CompleteActiveSlot();
  table.RepeatActiveSlot();
  EXPECT_EQ(table.GetMode(1), SLOT_MODE_SINGLE);
  EXPECT_EQ(table.GetStatus(1), SLOT_STATUS_WAIT);
}

TEST(RequestSlots, SlotsAreServedInCyclicOrder) {
  TRequestSlots table;
  AddStandingPolls(table);
  std::vector<int> served;
  for (int i = 0; i < 7; ++i)
    served.push_back(ServeNext(table));
  EXPECT_EQ(served, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));

  // A one-shot request takes slot 6 and runs after the standing slots that follow the one being
  // served; once run, slot 6 is free again.
  EXPECT_EQ(table.AddWriteRegister(1, 2, 111), 6);
  served.clear();
  for (int i = 0; i < 6; ++i)
    served.push_back(ServeNext(table));
  EXPECT_EQ(served, (std::vector<int>{3, 4, 5, 6, 1, 2}));
  EXPECT_EQ(table.GetMode(6), SLOT_MODE_NONE);
  EXPECT_EQ(table.Count(), 5);
  EXPECT_EQ(table.AddWriteRegister(1, 2, 112), 6);
}

TEST(RequestSlots, ServingWrapsPastSlot30AndALoneSlotRunsEveryTurn) {
  TRequestSlots table;
  for (int i = 1; i <= 20; ++i)
    table.AddWriteRegister(1, 2, i);
  for (int i = 1; i <= 19; ++i)
    ServeNext(table);  // slots 1..19 ran and were freed
  EXPECT_EQ(ServeNext(table), 20);
  EXPECT_EQ(table.AddReadRegisters(1, 40, 26, SLOT_MODE_MULTI), 1);
  EXPECT_EQ(table.AddWriteRegister(1, 2, 11), 2);
  EXPECT_EQ(ServeNext(table), 1);  // after 20: slot 1, via the wrap past 30
  EXPECT_EQ(ServeNext(table), 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ServeNext(table), 1);

  table.CloseActiveSlot();
  table.Clear(1);
  table.GetNext();
  EXPECT_EQ(table.ActiveSlot(), 0);  // empty table: nothing to serve
}

TEST(RequestSlots, RepeatRunsOnceMoreUnlessAskedAgain) {
  TRequestSlots table;
  AddStandingPolls(table);
  const int slot = table.AddReadRegisters(1, 102, 7, SLOT_MODE_SINGLE);
  int repeatsWanted = 2;
  int runs = 0;
  table.SetOnSlotEnd(slot, [&](int num) {
    EXPECT_EQ(num, slot);
    ++runs;
    if (repeatsWanted-- > 0) table.RepeatActiveSlot();
  });

  for (int i = 0; i < 40; ++i) {
    if (ServeNext(table) == slot) table.CompleteActiveSlot();
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(table.GetMode(slot), SLOT_MODE_NONE);
  EXPECT_EQ(table.Count(), 5);
}

// One-shot requests leave in the order they were queued, whichever slots they took: after the
// scan has passed the lowest free slot, and after a restart that begins a new turn at slot 1.
// Every one-shot slot still counts as a turn, so the standing polls keep their share; a read
// that repeats queues anew behind the requests already waiting.
TEST(RequestSlots, OneShotsLeaveInTheOrderQueuedWhileThePollsKeepTheirTurns) {
  TRequestSlots table;
  AddStandingPolls(table);
  const auto queue = [&table](int value) { return table.AddWriteRegister(1, 2, value); };
  // Serves n requests: "p" and the slot for a standing poll, "v" and the value for a write, "r"
  // for a read.
  const auto serve = [&table](int n) {
    std::vector<std::string> served;
    for (int i = 0; i < n; ++i) {
      const int slot = ServeNext(table);
      if (table.GetMode(slot) == SLOT_MODE_MULTI) {
        served.push_back("p" + std::to_string(slot));
      } else if (table.GetFunctionCode(slot) == SLOT_FUNC_WRITE_REGISTER) {
        served.push_back("v" + std::to_string(table.GetRegValue(slot)));
      } else {
        served.push_back("r");
        table.CompleteActiveSlot();
      }
    }
    return served;
  };
  using Served = std::vector<std::string>;

  for (int v = 1; v <= 4; ++v)
    ASSERT_EQ(queue(v), 5 + v);
  EXPECT_EQ(serve(7), (Served{"p1", "p2", "p3", "p4", "p5", "v1", "v2"}));
  // Slot 6 is free again behind the scan: 5 takes it, 6 takes slot 10 ahead of the scan.
  ASSERT_EQ(queue(5), 6);
  ASSERT_EQ(queue(6), 10);
  EXPECT_EQ(serve(9), (Served{"v3", "v4", "v5", "v6", "p1", "p2", "p3", "p4", "p5"}));

  // A stop frees the slot it was serving; a restart begins at slot 1.
  for (int v = 7; v <= 9; ++v)
    queue(v);
  EXPECT_EQ(serve(2), (Served{"v7", "v8"}));
  table.CloseActiveSlot();
  ASSERT_EQ(queue(10), 6);
  table.StartNewTurn();
  EXPECT_EQ(serve(7), (Served{"p1", "p2", "p3", "p4", "p5", "v9", "v10"}));

  // A read that repeats every time runs once a turn and holds back nothing queued after it.
  const int read = table.AddReadRegisters(1, 102, 7, SLOT_MODE_SINGLE);
  table.SetOnSlotEnd(read, [&table](int) { table.RepeatActiveSlot(); });
  queue(11);
  queue(12);
  EXPECT_EQ(serve(15), (Served{"r", "v11", "v12", "p1", "p2", "p3", "p4", "p5", "r", "p1", "p2",
                               "p3", "p4", "p5", "r"}));
}
