// The set-point edit: how the temperature and the work time are changed on the controller.
//
// Beginning an edit asks the controller to load its shared edit block (registers 102..108) with
// the set point, its limits and its step; once that command has been answered the block is
// read, again while REG 102 does not yet hold the set point (at most MAX_REPEATS times), and once
// it does the edit is ready. Steps change REG 102 in the register image only; storing writes it
// back and tells the controller to keep it. Every exchange is a one-shot slot chained through
// completion events, so nothing ever waits for the controller.
//
// Until the block of the edit begun last has been read and holds the set point, and while the
// readings are live, nothing can be changed or stored: REG 102 is 0 or stale then, a repeated
// read would overwrite a step, and a store would set the sauna to whatever it holds.
//
// The edit follows its own requests by slot and ticket: a failed block read is read again (at
// most MAX_READ_RETRIES times), a failed command never is. While the readings are not live no
// request of the edit is queued or kept; when they are live again and an editor is open, that
// editor's edit begins anew.
#pragma once

#include <QObject>
#include <QtGlobal>
#include <cstdint>
#include <optional>

class TModbusTcpPort;

// Which set point an edit is for.
enum TSetPoint : quint8 { SET_POINT_NONE = 0, SET_POINT_TEMP = 1, SET_POINT_TIME = 2 };

// How far the edit begun last has come.
enum TEditPhase : quint8 {
  EDIT_IDLE = 0,       // none begun, or its editor was left before its block was in
  EDIT_OFFLINE = 1,    // begun or cut off while the readings were not live: begins anew with them
  EDIT_LOADING = 2,    // the load command is on its way
  EDIT_READING = 3,    // the block is read, and read again until REG 102 holds the set point
  EDIT_READY = 4,      // the block holds the set point: the value may be changed and stored
  EDIT_NO_ANSWER = 5,  // the load command failed, or the block read failed after its retries
  EDIT_UNSETTLED = 6,  // REG 102 still differed from the set point after MAX_REPEATS repeats
};

// The edit block as the controller loaded it (the value possibly stepped since).
struct TEditBlock {
  int Value = 0;
  int Min = 0;
  int Max = 0;
  int Step = 0;
};

class TSetPointEdit : public QObject {
  Q_OBJECT
 public:
  // Block reads after the first while REG 102 differs from the set point.
  static constexpr int MAX_REPEATS = 10;
  // Block reads after one that failed (timed out, or any other failure).
  static constexpr int MAX_READ_RETRIES = 3;

  explicit TSetPointEdit(TModbusTcpPort& port, QObject* parent = nullptr);

  // Starts an edit of the given set point: the controller's load command is queued, or, while
  // the readings are not live, the edit waits for them.
  void Begin(TSetPoint which);
  // The set point whose editor the user has open (none while another page is shown). Only that
  // edit's block is read again, and only that editor begins anew when the link is back.
  void SetViewed(TSetPoint which) { FViewed = which; }
  TSetPoint Viewed() const { return FViewed; }

  // The readings are live (or not): set by the owner of the port at every change. Not live, no
  // edit can be changed or stored and nothing of it stays queued; live again, the open editor's
  // edit begins anew.
  void SetLive(bool live);
  bool Live() const { return FLive; }

  TSetPoint Edited() const { return FEdit; }
  TEditPhase Phase() const { return FPhase; }
  // The edit of this set point has its settled block, the readings are live, and the value may
  // be changed and stored.
  bool ReadyFor(TSetPoint which) const { return FLive && FPhase == EDIT_READY && FEdit == which; }
  TEditBlock Block() const;
  // The set point as the standing polls last brought it; none before the readings were live.
  std::optional<int> KnownSetPoint(TSetPoint which) const;

  // One step up (direction > 0) or down, stopping at the limits; false when not ready.
  bool Step(TSetPoint which, int direction);
  // Sets the value, kept within the limits; false when not ready.
  bool SetValue(TSetPoint which, int value);
  // Queues the write of the value and the store command; false when not ready, when the value is
  // outside the limits, or when the slot table has no room for both. Nothing waits for them: the
  // new set point comes back through the polls.
  bool Store(TSetPoint which);

  // Completion events of the edit's load command (queues the block read) and of its block read
  // (reads again while the controller has not loaded the set point, and makes the edit ready).
  // They act only within the completion of the edit's own current request.
  void CommandDone(int SlotNum);
  void BlockReadDone(int SlotNum);
  // A request has failed in the given slot (the port's active slot when it reports the failure).
  void RequestFailed(int SlotNum);
  // A request still waiting in the given slot is about to be given up unsent (too late to go).
  void RequestDropped(int SlotNum);

 signals:
  // The phase or the liveness changed: whether the edit is ready, or why not, may have changed.
  void readyChanged();
  // A block read for this set point has completed: its editor shows the block.
  void blockRead(TSetPoint which);

 private:
  bool Mine(int SlotNum) const;
  void Track(int slot);
  void DropPending();
  void QueueRead();
  bool Settled() const;
  void SetPhase(TEditPhase phase);

  TModbusTcpPort& FPort;
  TSetPoint FViewed = SET_POINT_NONE;
  bool FLive = false;
  bool FKnown = false;  // the readings have been live: the image holds the polled set points
  // The edit begun last: its set point and phase, its one request under way (slot and ticket;
  // 0 for none), and the repeats and retries of its block read so far.
  TSetPoint FEdit = SET_POINT_NONE;
  TEditPhase FPhase = EDIT_IDLE;
  int FSlot = 0;
  std::uint64_t FTicket = 0;
  int FRepeats = 0;
  int FRetries = 0;
};
