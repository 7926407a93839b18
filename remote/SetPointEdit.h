// The set-point edit: how the temperature and the work time are changed on the controller.
//
// Beginning an edit asks the controller to load its shared edit block (registers 102..108) with
// the set point, its limits and its step; once that command has been answered the block is
// read, and once the read is in the edit is ready. Steps change REG 102 in the register image
// only; storing writes it back and tells the controller to keep it. Every exchange is a one-shot
// slot chained through completion events, so nothing ever waits for the controller.
//
// Until the block of the edit begun last has been read, nothing can be changed or stored:
// REG 102 is 0 then and the limits are not known, and a store would set the sauna to 0.
#pragma once

#include <QObject>
#include <QtGlobal>

class TNimbarPort;

// Which set point an edit is for.
enum TSetPoint : quint8 { SET_POINT_NONE = 0, SET_POINT_TEMP = 1, SET_POINT_TIME = 2 };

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
  explicit TSetPointEdit(TNimbarPort& port, QObject* parent = nullptr);

  // Starts an edit of the given set point: the controller's load command is queued.
  void Begin(TSetPoint which);
  // The set point whose editor the user has open (none while another page is shown). A block
  // read refreshes that editor, and is repeated only while it stays open.
  void SetViewed(TSetPoint which) { FViewed = which; }
  TSetPoint Viewed() const { return FViewed; }

  // The edit of this set point has its block and may be changed and stored.
  bool ReadyFor(TSetPoint which) const { return FReady && FEdit == which; }
  TEditBlock Block() const;

  // One step up (direction > 0) or down, stopping at the limits; false when not ready.
  bool Step(TSetPoint which, int direction);
  // Sets the value, kept within the limits; false when not ready.
  bool SetValue(TSetPoint which, int value);
  // Queues the write of the value and the store command; false when not ready or the value is
  // outside the limits. Nothing waits for them: the new set point comes back through the polls.
  bool Store(TSetPoint which);

  // Completion events: of the load command (queues the block read), and of a block read for
  // the given set point (repeats it while the controller has not loaded the set point yet, and
  // makes the edit ready). A slot number of 0 stands for no completed read and does nothing.
  void CommandDone(int SocketNum);
  void BlockReadDone(int SocketNum, TSetPoint which);

 signals:
  // The ready state may have changed.
  void readyChanged();
  // A block read for this set point has completed: its editor shows the block.
  void blockRead(TSetPoint which);

 private:
  void SetReady(bool ready);

  TNimbarPort& FPort;
  TSetPoint FViewed = SET_POINT_NONE;
  // The edit begun last: its set point, the slot of its load command until that is answered,
  // whether it has been answered, and whether the block has been read since.
  TSetPoint FEdit = SET_POINT_NONE;
  int FCmdSlot = 0;
  bool FCmdDone = false;
  bool FReady = false;
};
