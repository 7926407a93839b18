#include "ModbusTcpPort.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <array>

#include "ModbusFrame.h"
#include "QtPortTimer.h"
#include "QtTcpClient.h"

namespace {

using ModbusFrame::FC_READ_COILS;
using ModbusFrame::FC_READ_HOLDING_REGISTERS;
using ModbusFrame::FC_WRITE_SINGLE_REGISTER;

constexpr int INITIAL_CONN_TIMER = 8;  // the first reconnect check falls on the second tick

}  // namespace

struct TModbusTcpPort::TState {
  std::unique_ptr<TRegisterImage> Image = std::make_unique<TRegisterImage>();
  std::unique_ptr<TRequestSlots> Slots = std::make_unique<TRequestSlots>();
  std::unique_ptr<TTcpClient> Client;
  std::unique_ptr<TPortTimer> Timer;
  TEventOnReport OnReport;
  TEventOnError OnError;

  int TcpPort = 0;
  QString Host;
  bool Polling = false;
  bool StopRequested = false;
  int SlotNum = 0;
  int TransID = 0;  // 16 bits on the wire: counts 1..65535, then 0
  int RecID = 0;
  TPortStatus Status = PORT_IDLE;
  TPortError Error = ERR_NONE;
  int ConnTimer = 0;
  std::uint8_t SlaveAddr = 1;
  std::uint8_t FunctionCode = 0;
  int RegNum = 0;
  int RegCount = 0;
  std::array<std::uint8_t, TModbusTcpPort::BUFFER_SIZE> TxBuffer{};
  std::array<std::uint8_t, TModbusTcpPort::BUFFER_SIZE> RxBuffer{};
  int RecCount = 0;

  bool ActiveClosed = false;  // the active slot was closed when the last stop was honoured

  // Suspension of a tick that waits for the network.
  TSuspend Suspend = TSuspend::None;
  bool InTick = false;          // a tick (or its resumed rest) is running on the stack
  bool ConnectPending = false;  // a connect is under way
  // The last read brought a good reply, and this side has not closed the connection since nor
  // failed to connect: found down at a request's turn, the peer closed it, and the request
  // connects anew itself. Otherwise the next attempt is the supervision's.
  bool ReconnectNow = false;
  bool ReadOnOpenLink = false;  // the connection was open when the current read began
  QByteArray RxAssembly;        // bytes of the reply received so far
  QDeadlineTimer ReadDeadline;
  int Timeouts = 0;  // read time-outs in a row

  // Transaction identifiers of the last requests sent on this connection: a frame with one of
  // them is a late reply, any other that is not the current request's is no reply of ours.
  std::array<std::uint16_t, 16> SentIDs{};
  std::size_t SentCount = 0;
};

TModbusTcpPort::TModbusTcpPort(std::unique_ptr<TTcpClient> client,
                               std::unique_ptr<TPortTimer> timer)
    : F(std::make_unique<TState>()) {
  F->Client = client ? std::move(client) : std::make_unique<TQtTcpClient>(CONNECT_TIMEOUT_MS);
  F->Timer = timer ? std::move(timer) : std::make_unique<TQtPortTimer>();
  F->Timer->SetInterval(TICK_MS);
  F->Timer->SetOnTimer([this] { OnTick(); });
  F->Timer->SetEnabled(true);
  F->ConnTimer = INITIAL_CONN_TIMER;
}

TModbusTcpPort::~TModbusTcpPort() {
  // The timer goes first, so no tick can run on a half-destroyed port; the client drops any
  // callback still under way without calling it.
  F->Timer.reset();
  F->Slots.reset();
  F->Client.reset();
  F->Image.reset();
}

// ---- the public side -------------------------------------------------------------------------

QString TModbusTcpPort::Host() const {
  return F->Host;
}

void TModbusTcpPort::SetHost(const QString& host) {
  F->Host = host;
}

int TModbusTcpPort::TcpPort() const {
  return F->TcpPort;
}

void TModbusTcpPort::SetTcpPort(int port) {
  F->TcpPort = port;
}

int TModbusTcpPort::SlaveAddr() const {
  return F->SlaveAddr;
}

bool TModbusTcpPort::Connected() const {
  return F->Client->IsConnected();
}

void TModbusTcpPort::Disconnect() {
  F->Client->Disconnect();
}

bool TModbusTcpPort::Polling() const {
  return F->Polling;
}

void TModbusTcpPort::SetPolling(bool on) {
  F->Polling = on;
}

bool TModbusTcpPort::StopRequested() const {
  return F->StopRequested;
}

void TModbusTcpPort::RequestStop() {
  F->StopRequested = true;
}

void TModbusTcpPort::RestartTransactionIds() {
  F->TransID = 0;
  F->RecID = 0;
}

TRegisterImage& TModbusTcpPort::Image() {
  return *F->Image;
}

const TRegisterImage& TModbusTcpPort::Image() const {
  return *F->Image;
}

TRequestSlots& TModbusTcpPort::Slots() {
  return *F->Slots;
}

const TRequestSlots& TModbusTcpPort::Slots() const {
  return *F->Slots;
}

void TModbusTcpPort::SetOnReport(TEventOnReport onReport) {
  F->OnReport = std::move(onReport);
}

void TModbusTcpPort::SetOnError(TEventOnError onError) {
  F->OnError = std::move(onError);
}

TPortStatus TModbusTcpPort::Status() const {
  return F->Status;
}

TPortError TModbusTcpPort::ErrorCode() const {
  return F->Error;
}

int TModbusTcpPort::ExpectedReplySize() const {
  return F->RecCount;
}

bool TModbusTcpPort::TickSuspended() const {
  return F->Suspend != TSuspend::None;
}

// ---- connection ------------------------------------------------------------------------------

void TModbusTcpPort::Connect() {
  const int port = F->TcpPort;
  if (F->ConnectPending || F->Host.isEmpty() || port < 1 || port > 65535) {
    F->Error = ERR_NOT_CONNECTED;
    return;
  }
  F->ConnectPending = true;
  F->Client->Connect(F->Host, static_cast<std::uint16_t>(port),
                     [this](bool ok) { OnConnectDone(ok); });
}

void TModbusTcpPort::OnConnectDone(bool ok) {
  F->ConnectPending = false;
  if (ok) {
    F->SentCount = 0;  // a new connection: no late replies to expect
  } else {
    F->Error = ERR_NOT_CONNECTED;
    F->ReconnectNow = false;  // only the supervision tries again
  }
  if (F->Suspend == TSuspend::ConnectBeforeTick) {
    Resume(&TModbusTcpPort::RunTick);
  } else if (F->Suspend == TSuspend::ConnectInSupervision) {
    Resume(&TModbusTcpPort::AfterSupervision);
  } else if (F->Suspend == TSuspend::ConnectBeforeSend) {
    Resume(&TModbusTcpPort::AfterReconnect);
  }
}

bool TModbusTcpPort::LinkUp() const {
  return F->Client->IsConnected() || (F->Polling && F->ReconnectNow);
}

// ---- suspension ------------------------------------------------------------------------------

void TModbusTcpPort::Suspend(TSuspend at) {
  F->Suspend = at;
  F->Timer->SetEnabled(false);
}

// Runs the rest of a suspended tick. A read re-arms the timer itself when it finishes.
void TModbusTcpPort::Resume(void (TModbusTcpPort::*continuation)()) {
  const bool wasConnect = F->Suspend != TSuspend::Read;
  F->Suspend = TSuspend::None;
  if (wasConnect) F->Timer->SetEnabled(true);
  if (F->InTick) return;  // finished before the call that started it returned: the tick goes on
  F->InTick = true;
  (this->*continuation)();
  F->InTick = false;
}

// ---- the tick --------------------------------------------------------------------------------

void TModbusTcpPort::OnTick() {
  if (F->Suspend != TSuspend::None) return;
  F->InTick = true;
  if (F->ConnectPending) {
    // A connect started between ticks (by the user) is awaited before the tick runs.
    Suspend(TSuspend::ConnectBeforeTick);
  } else {
    RunTick();
  }
  F->InTick = false;
}

void TModbusTcpPort::RunTick() {
  F->SlotNum = F->Slots->ActiveSlot();
  if (!F->Polling) {
    F->Status = PORT_STOP;
    F->Error = ERR_NONE;
    FireReport(PORT_STOP);
    return;
  }

  if (++F->ConnTimer >= CONN_CHECK_TICKS) {
    // No reconnect once a stop is asked for: the stop closes the connection and polling ends.
    const bool down = !F->StopRequested && !F->Client->IsConnected();
    if (down && F->Status == PORT_TRANS) {
      // The reply to the request sent may be with the client although the peer has closed
      // since; a connect would drop it. It is read first, and the connect comes on the next tick.
      F->ConnTimer = CONN_CHECK_TICKS - 1;
    } else {
      F->ConnTimer = 0;
      if (down) {
        Connect();
        if (F->ConnectPending) {
          Suspend(TSuspend::ConnectInSupervision);
          return;
        }
      }
    }
  }
  AfterSupervision();
}

void TModbusTcpPort::AfterSupervision() {
  if (F->Status == PORT_IDLE) FireReport(PORT_IDLE);

  switch (F->Status) {
    case PORT_TRANS:
      F->Status = PORT_REC;
      ReceiveFrame();
      if (F->Suspend == TSuspend::Read) return;  // AfterRead runs when the reply is in
      AfterRead();
      return;
    case PORT_REC:
      F->Status = PORT_COMPLETE;
      FireReport(PORT_COMPLETE);
      return;
    default:
      EndOfRequest();
      return;
  }
}

void TModbusTcpPort::AfterRead() {
  F->Slots->SetStatus(F->Slots->ActiveSlot(), SLOT_STATUS_COMPLETE);
  FireReport(F->Status);
}

void TModbusTcpPort::EndOfRequest() {
  // The slot that was active when polling stopped has been closed then; closing it again would
  // drop whatever request has taken its number while polling was off. A restart begins a new
  // turn at the top of the table, as the first start does: the standing polls first, then the
  // one-shot requests in the order they were queued.
  if (F->ActiveClosed) {
    F->ActiveClosed = false;
    F->Slots->StartNewTurn();
    StartNext();
    return;
  }

  if (F->Status == PORT_ERROR) {
    FireError(PORT_ERROR, F->Error);
    FireReport(PORT_ERROR);
    F->Slots->SetStatus(F->Slots->ActiveSlot(), SLOT_STATUS_ERROR);
    if (F->Error == ERR_ID) F->TransID = 0;  // the counter restarts, as for a mismatch below
  }
  if (F->Status == PORT_COMPLETE && F->TransID != F->RecID) {
    F->Client->DiscardInput();
    F->TransID = 0;
    F->Slots->SetStatus(F->Slots->ActiveSlot(), SLOT_STATUS_ERROR);
    F->Status = PORT_ERROR;
    F->Error = ERR_ID;
  }
  if (F->Status == PORT_COMPLETE) {
    StoreReply();
    F->Slots->CompleteActiveSlot();
  }
  F->Slots->CloseActiveSlot();
  StartNext();
}

void TModbusTcpPort::StartNext() {
  if (HonourStop()) return;
  // A connection whose last read brought a good reply and is down now was closed by the peer (a
  // gateway that closes after every reply, or drops idle connections): connect anew before the
  // next request goes out.
  if (F->ReconnectNow && F->Slots->Count() > 0 && !F->Client->IsConnected()) {
    Connect();
    if (F->ConnectPending) {
      Suspend(TSuspend::ConnectBeforeSend);
      return;
    }
  }
  SendNext();
}

// A stop asked for while the connect was under way is honoured before anything is sent.
void TModbusTcpPort::AfterReconnect() {
  if (HonourStop()) return;
  SendNext();
}

bool TModbusTcpPort::HonourStop() {
  if (!F->StopRequested) return false;
  // Link devices take very few clients: no idle connection is kept while polling is off. The
  // close is graceful, and nothing is under way on the connection by now.
  F->StopRequested = false;
  F->Polling = false;
  F->ActiveClosed = true;
  F->ReconnectNow = false;
  F->Client->Disconnect();
  return true;
}

void TModbusTcpPort::SendNext() {
  if (F->Slots->Count() > 0 && !F->Client->IsConnected()) {
    // The link is down: no request is taken, so none is used up; each tick says so until the
    // supervision has connected anew.
    F->Slots->LeaveActiveSlot();
    F->SlotNum = 0;
    F->Status = PORT_ERROR;
    F->Error = ERR_NOT_CONNECTED;
    FireReport(F->Status);
    return;
  }
  F->Slots->GetNext();
  F->SlotNum = F->Slots->ActiveSlot();
  if (F->SlotNum == 0) return;

  F->Status = PORT_IDLE;
  F->Error = ERR_NONE;
  StartSlot(F->SlotNum);
  FireReport(F->Status);
}

void TModbusTcpPort::StartSlot(int Num) {
  F->Slots->SetStatus(Num, SLOT_STATUS_RUN);
  F->SlaveAddr = static_cast<std::uint8_t>(F->Slots->GetSlaveAddr(Num) & 0xFF);
  switch (F->Slots->GetFunctionCode(Num)) {
    case SLOT_FUNC_READ_COILS:
      F->Status = PORT_TRANS;
      ReadCoils(F->Slots->GetRegNum(Num), F->Slots->GetRegCount(Num));
      break;
    case SLOT_FUNC_READ_REGISTERS:
      F->Status = PORT_TRANS;
      ReadRegisters(F->Slots->GetRegNum(Num), F->Slots->GetRegCount(Num));
      break;
    case SLOT_FUNC_WRITE_REGISTER:
      F->Status = PORT_TRANS;
      WriteRegister(F->Slots->GetRegNum(Num), F->Slots->GetRegValue(Num));
      break;
    default:
      break;  // unknown request kind: nothing is sent
  }
}

// ---- requests --------------------------------------------------------------------------------

// A read must lie inside the register image and its reply must fit the reply buffer. Computed
// in 64 bits, so no count or number can wrap the sums round.
bool TModbusTcpPort::BlockFits(int FunctionCode, int RNum, int RCount) const {
  const std::int64_t first = RNum;
  const std::int64_t count = RCount;
  if (first < 0 || count < 1) return false;
  if (FunctionCode == FC_READ_COILS) {
    return first + count <= static_cast<std::int64_t>(TTableBIT{}.size()) &&
           (count + 7) / 8 + 9 <= BUFFER_SIZE;
  }
  return first + count <= static_cast<std::int64_t>(TTableREG{}.size()) &&
         2 * count + 9 <= BUFFER_SIZE;
}

void TModbusTcpPort::ReadCoils(int RNum, int RCount) {
  if (!BlockFits(FC_READ_COILS, RNum, RCount)) {
    F->Status = PORT_ERROR;
    F->Error = ERR_TRANS;
    return;
  }
  F->RegCount = RCount;
  F->RecCount = RCount / 8 + 9 + (RCount % 8 != 0 ? 1 : 0);
  SendRequest(FC_READ_COILS, RNum, RCount);
}

void TModbusTcpPort::ReadRegisters(int RNum, int RCount) {
  if (!BlockFits(FC_READ_HOLDING_REGISTERS, RNum, RCount)) {
    F->Status = PORT_ERROR;
    F->Error = ERR_TRANS;
    return;
  }
  F->RegCount = RCount;
  F->RecCount = 2 * RCount + 9;
  SendRequest(FC_READ_HOLDING_REGISTERS, RNum, RCount);
}

void TModbusTcpPort::WriteRegister(int RNum, int RVal) {
  F->RecCount = REQUEST_SIZE;  // the echo of the request
  SendRequest(FC_WRITE_SINGLE_REGISTER, RNum, RVal);
}

void TModbusTcpPort::SendRequest(int FunctionCode, int RNum, int Word) {
  F->FunctionCode = static_cast<std::uint8_t>(FunctionCode);
  F->RegNum = RNum;
  F->TransID = (F->TransID + 1) & 0xFFFF;
  SetHeader();
  F->TxBuffer[7] = F->FunctionCode;
  F->TxBuffer[8] = static_cast<std::uint8_t>((RNum >> 8) & 0xFF);
  F->TxBuffer[9] = static_cast<std::uint8_t>(RNum & 0xFF);
  F->TxBuffer[10] = static_cast<std::uint8_t>((Word >> 8) & 0xFF);
  F->TxBuffer[11] = static_cast<std::uint8_t>(Word & 0xFF);
  SendFrame();
}

void TModbusTcpPort::SetHeader() {
  const int length = REQUEST_SIZE - 6;
  F->TxBuffer[0] = static_cast<std::uint8_t>((F->TransID >> 8) & 0xFF);
  F->TxBuffer[1] = static_cast<std::uint8_t>(F->TransID & 0xFF);
  F->TxBuffer[2] = 0;
  F->TxBuffer[3] = 0;
  F->TxBuffer[4] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
  F->TxBuffer[5] = static_cast<std::uint8_t>(length & 0xFF);
  F->TxBuffer[6] = F->SlaveAddr;
}

QByteArray TModbusTcpPort::Request() const {
  return QByteArray(reinterpret_cast<const char*>(F->TxBuffer.data()), REQUEST_SIZE);
}

void TModbusTcpPort::SendFrame() {
  F->Error = ERR_NONE;
  if (!F->Client->IsConnected()) {
    F->Status = PORT_ERROR;
    F->Error = ERR_NOT_CONNECTED;
    return;
  }
  if (!F->Client->Write(Request())) {
    F->Status = PORT_ERROR;
    F->Error = ERR_TRANS;
    return;
  }
  F->SentIDs[F->SentCount++ % F->SentIDs.size()] = static_cast<std::uint16_t>(F->TransID);
}

bool TModbusTcpPort::SentEarlier(int id) const {
  const std::size_t known = std::min<std::size_t>(F->SentCount, F->SentIDs.size());
  return std::find(F->SentIDs.cbegin(), F->SentIDs.cbegin() + known, id) !=
         F->SentIDs.cbegin() + known;
}

// ---- replies ---------------------------------------------------------------------------------

// Reads even when the connection is down by now: a reply that came in before the peer closed it
// is still with the client, and counts.
void TModbusTcpPort::ReceiveFrame() {
  F->Error = ERR_NONE;
  F->ReadOnOpenLink = F->Client->IsConnected();
  F->RxAssembly.clear();
  F->ReadDeadline.setRemainingTime(READ_TIMEOUT_MS);
  Suspend(TSuspend::Read);
  ReadMore();
}

void TModbusTcpPort::ReadMore() {
  const int remaining =
      static_cast<int>(std::clamp<qint64>(F->ReadDeadline.remainingTime(), 0, READ_TIMEOUT_MS));
  F->Client->Read(remaining, [this](TReadOutcome outcome, const QByteArray& bytes) {
    OnReadDone(outcome, bytes);
  });
}

// Assembles the reply from what arrives until a whole frame with the request's transaction
// identifier is in. Late replies to earlier requests of this connection are dropped. A frame
// header that cannot be the reply ends the read at once: an identifier this connection never
// sent (ERR_ID), a length the request's reply (or an exception) cannot have, or anything
// malformed (ERR_REC).
void TModbusTcpPort::OnReadDone(TReadOutcome outcome, const QByteArray& bytes) {
  switch (outcome) {
    case TReadOutcome::TimedOut:
      return FinishRead(ERR_TIMEOUT, true);
    case TReadOutcome::Closed:
      return FinishRead(F->ReadOnOpenLink ? ERR_REC : ERR_NOT_CONNECTED, false);
    case TReadOutcome::Disconnected:
      return FinishRead(ERR_NOT_CONNECTED, false);
    case TReadOutcome::Data:
      break;
  }

  F->RxAssembly += bytes;
  for (;;) {
    const int size = ModbusFrame::FrameSize(F->RxAssembly);
    if (size < 0) return FinishRead(ERR_REC, true);
    if (size == 0) return ReadMore();

    const int id = ModbusFrame::TransactionId(F->RxAssembly);
    if (id != F->TransID) {
      if (!SentEarlier(id)) return FinishRead(ERR_ID, true);
      if (F->RxAssembly.size() < size) return ReadMore();
      F->RxAssembly.remove(0, size);  // a late reply to an earlier request
      continue;
    }
    if (size != F->RecCount && size != ModbusFrame::EXCEPTION_SIZE) {
      return FinishRead(ERR_REC, true);
    }
    if (F->RxAssembly.size() < size) return ReadMore();

    const QByteArray frame = F->RxAssembly.left(size);
    if (ModbusFrame::CheckReply(Request(), frame, F->RecCount) != ModbusFrame::TReplyCheck::Ok) {
      return FinishRead(ERR_REC, true);
    }
    std::copy_n(frame.cbegin(), std::min<qsizetype>(frame.size(), BUFFER_SIZE),
                F->RxBuffer.begin());
    F->RecID = id;
    return FinishRead(ERR_NONE, false);
  }
}

void TModbusTcpPort::FinishRead(TPortError error, bool discardInput) {
  if (error != ERR_NONE) {
    F->Status = PORT_ERROR;
    F->Error = error;
  }
  if (discardInput) F->Client->DiscardInput();
  F->RxAssembly.clear();
  F->ReconnectNow = error == ERR_NONE;
  // A connection whose peer went away without a reset (a rebooted link device, a lost Wi-Fi)
  // stays open and only times out: after a few time-outs in a row it is closed, so that the
  // supervision connects anew at its next turn.
  F->Timeouts = error == ERR_TIMEOUT ? F->Timeouts + 1 : 0;
  if (F->Timeouts >= MAX_TIMEOUTS) {
    F->Timeouts = 0;
    F->Client->Disconnect();
  }
  // The next tick comes a full interval after the read returned.
  F->Timer->SetInterval(TICK_MS);
  F->Timer->SetEnabled(true);
  Resume(&TModbusTcpPort::AfterRead);
}

// Reads no further than the reply buffer, whatever the slot and the request say.
void TModbusTcpPort::StoreReply() {
  const int active = F->Slots->ActiveSlot();
  switch (F->Slots->GetFunctionCode(active)) {
    case SLOT_FUNC_READ_REGISTERS:
      for (int i = 0; i < F->RegCount && 10 + 2 * i < BUFFER_SIZE; ++i) {
        // Reply byte 10 (1-based) is the first data byte.
        const int hi = F->RxBuffer[9 + 2 * i];
        const int lo = F->RxBuffer[10 + 2 * i];
        F->Image->WriteTableREG(F->RegNum + i, hi * 256 + lo);
      }
      break;
    case SLOT_FUNC_READ_COILS:
      for (int k = 0; k < F->RegCount && 9 + k / 8 < BUFFER_SIZE; ++k) {
        const int data = F->RxBuffer[9 + k / 8];
        F->Image->WriteTableBIT(F->RegNum + k, ((data >> (k % 8)) & 1) != 0);
      }
      break;
    default:
      break;  // a write stores nothing
  }
}

// ---- events ----------------------------------------------------------------------------------

void TModbusTcpPort::FireReport(TPortStatus state) {
  if (F->OnReport) F->OnReport(state);
}

void TModbusTcpPort::FireError(TPortStatus state, TPortError code) {
  if (F->OnError) F->OnError(state, code);
}
