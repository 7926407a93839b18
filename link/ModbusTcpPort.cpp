#include "ModbusTcpPort.h"

#include <algorithm>

#include "ModbusFrame.h"
#include "QtPortTimer.h"
#include "QtTcpClient.h"

namespace {

using ModbusFrame::FC_READ_COILS;
using ModbusFrame::FC_READ_HOLDING_REGISTERS;
using ModbusFrame::FC_WRITE_SINGLE_REGISTER;

constexpr int INITIAL_CONN_TIMER = 8;  // the first reconnect check falls on the second tick

}  // namespace

TModbusTcpPort::TModbusTcpPort(std::unique_ptr<TTcpClient> client,
                               std::unique_ptr<TPortTimer> timer) {
  FConnTimer = 0;
  FSlaveAddr = 1;
  FStatus = PORT_IDLE;
  FTransID = 0;
  FImage = std::make_unique<TRegisterImage>();
  FSlots = std::make_unique<TRequestSlots>();
  TCPClient = client ? std::move(client) : std::make_unique<TQtTcpClient>(CONNECT_TIMEOUT_MS);
  SocketTimer = timer ? std::move(timer) : std::make_unique<TQtPortTimer>();
  SocketTimer->SetInterval(TICK_MS);
  SocketTimer->SetOnTimer([this] { OnTick(); });
  SocketTimer->SetEnabled(true);
  FConnTimer = INITIAL_CONN_TIMER;
}

TModbusTcpPort::~TModbusTcpPort() {
  // The timer goes first, so no tick can run on a half-destroyed port; the client drops any
  // callback still under way without calling it.
  SocketTimer.reset();
  FSlots.reset();
  TCPClient.reset();
  FImage.reset();
}

// ---- connection --------------------------------------------------------------------------

void TModbusTcpPort::Connect() {
  const int port = FServerTCPPortNum;
  if (FConnectPending || FServerTCPIPNum.isEmpty() || port < 1 || port > 65535) {
    FError = ERR_NOT_CONNECTED;
    return;
  }
  FConnectPending = true;
  TCPClient->Connect(FServerTCPIPNum, static_cast<std::uint16_t>(port),
                     [this](bool ok) { OnConnectDone(ok); });
}

void TModbusTcpPort::OnConnectDone(bool ok) {
  FConnectPending = false;
  if (ok) {
    FSentCount = 0;  // a new connection: no late replies to expect
  } else {
    FError = ERR_NOT_CONNECTED;
    FReconnectNow = false;  // only the supervision tries again
  }
  if (FSuspend == TSuspend::ConnectBeforeTick) {
    Resume(&TModbusTcpPort::RunTick);
  } else if (FSuspend == TSuspend::ConnectInSupervision) {
    Resume(&TModbusTcpPort::AfterSupervision);
  } else if (FSuspend == TSuspend::ConnectBeforeSend) {
    Resume(&TModbusTcpPort::AfterReconnect);
  }
}

bool TModbusTcpPort::LinkUp() const {
  return TCPClient->IsConnected() || (FPolling && FReconnectNow);
}

// ---- suspension --------------------------------------------------------------------------

void TModbusTcpPort::Suspend(TSuspend at) {
  FSuspend = at;
  SocketTimer->SetEnabled(false);
}

// Runs the rest of a suspended tick. A read re-arms the timer itself when it finishes.
void TModbusTcpPort::Resume(void (TModbusTcpPort::*continuation)()) {
  const bool wasConnect = FSuspend != TSuspend::Read;
  FSuspend = TSuspend::None;
  if (wasConnect) SocketTimer->SetEnabled(true);
  if (FInTick) return;  // finished before the call that started it returned: the tick goes on
  FInTick = true;
  (this->*continuation)();
  FInTick = false;
}

// ---- the tick ----------------------------------------------------------------------------

void TModbusTcpPort::OnTick() {
  if (FSuspend != TSuspend::None) return;
  FInTick = true;
  if (FConnectPending) {
    // A connect started between ticks (by the user) is awaited before the tick runs.
    Suspend(TSuspend::ConnectBeforeTick);
  } else {
    RunTick();
  }
  FInTick = false;
}

void TModbusTcpPort::RunTick() {
  FSlotNum = FSlots->ActiveSlot();
  if (!FPolling) {
    FStatus = PORT_STOP;
    FError = ERR_NONE;
    FireTrans(PORT_STOP);
    return;
  }

  if (++FConnTimer >= CONN_CHECK_TICKS) {
    // No reconnect once a stop is asked for: the stop closes the connection and polling ends.
    const bool down = !FStopRequested && !TCPClient->IsConnected();
    if (down && FStatus == PORT_TRANS) {
      // The reply to the request sent may be with the client although the peer has closed
      // since; a connect would drop it. It is read first, and the connect comes on the next tick.
      FConnTimer = CONN_CHECK_TICKS - 1;
    } else {
      FConnTimer = 0;
      if (down) {
        Connect();
        if (FConnectPending) {
          Suspend(TSuspend::ConnectInSupervision);
          return;
        }
      }
    }
  }
  AfterSupervision();
}

void TModbusTcpPort::AfterSupervision() {
  if (FStatus == PORT_IDLE) FireTrans(PORT_IDLE);

  switch (FStatus) {
    case PORT_TRANS:
      FStatus = PORT_REC;
      ReceiveFrame();
      if (FSuspend == TSuspend::Read) return;  // AfterRead runs when the reply is in
      AfterRead();
      return;
    case PORT_REC:
      FStatus = PORT_COMPLETE;
      FireTrans(PORT_COMPLETE);
      return;
    default:
      EndOfRequest();
      return;
  }
}

void TModbusTcpPort::AfterRead() {
  FSlots->SetStatus(FSlots->ActiveSlot(), SLOT_STATUS_COMPLETE);
  FireTrans(FStatus);
}

void TModbusTcpPort::EndOfRequest() {
  // The slot that was active when polling stopped has been closed then; closing it again would
  // drop whatever request has taken its number while polling was off. A restart begins a new
  // turn at the top of the table, as the first start does: the standing polls first, then the
  // one-shot requests in the order they were queued.
  if (FActiveClosed) {
    FActiveClosed = false;
    FSlots->StartNewTurn();
    StartNext();
    return;
  }

  if (FStatus == PORT_ERROR) {
    FireError(PORT_ERROR, FError);
    FireTrans(PORT_ERROR);
    FSlots->SetStatus(FSlots->ActiveSlot(), SLOT_STATUS_ERROR);
    if (FError == ERR_ID) FTransID = 0;  // the counter restarts, as for a mismatch below
  }
  if (FStatus == PORT_COMPLETE && FTransID != FRecID) {
    TCPClient->DiscardInput();
    FTransID = 0;
    FSlots->SetStatus(FSlots->ActiveSlot(), SLOT_STATUS_ERROR);
    FStatus = PORT_ERROR;
    FError = ERR_ID;
  }
  if (FStatus == PORT_COMPLETE) {
    StoreReply();
    FSlots->CompleteActiveSlot();
  }
  FSlots->CloseActiveSlot();
  StartNext();
}

void TModbusTcpPort::StartNext() {
  if (HonourStop()) return;
  // A connection whose last read brought a good reply and is down now was closed by the peer (a
  // gateway that closes after every reply, or drops idle connections): connect anew before the
  // next request goes out.
  if (FReconnectNow && FSlots->Count() > 0 && !TCPClient->IsConnected()) {
    Connect();
    if (FConnectPending) {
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
  if (!FStopRequested) return false;
  // Link devices take very few clients: no idle connection is kept while polling is off. The
  // close is graceful, and nothing is under way on the connection by now.
  FStopRequested = false;
  FPolling = false;
  FActiveClosed = true;
  FReconnectNow = false;
  TCPClient->Disconnect();
  return true;
}

void TModbusTcpPort::SendNext() {
  if (FSlots->Count() > 0 && !TCPClient->IsConnected()) {
    // The link is down: no request is taken, so none is used up; each tick says so until the
    // supervision has connected anew.
    FSlots->LeaveActiveSlot();
    FSlotNum = 0;
    FStatus = PORT_ERROR;
    FError = ERR_NOT_CONNECTED;
    FireTrans(FStatus);
    return;
  }
  FSlots->GetNext();
  FSlotNum = FSlots->ActiveSlot();
  if (FSlotNum == 0) return;

  FStatus = PORT_IDLE;
  FError = ERR_NONE;
  StartSlot(FSlotNum);
  FireTrans(FStatus);
}

void TModbusTcpPort::StartSlot(int Num) {
  FSlots->SetStatus(Num, SLOT_STATUS_RUN);
  FSlaveAddr = static_cast<std::uint8_t>(FSlots->GetSlaveAddr(Num) & 0xFF);
  switch (FSlots->GetFunctionCode(Num)) {
    case SLOT_FUNC_READ_COILS:
      FStatus = PORT_TRANS;
      ReadCoils(FSlots->GetRegNum(Num), FSlots->GetRegCount(Num));
      break;
    case SLOT_FUNC_READ_REGISTERS:
      FStatus = PORT_TRANS;
      ReadRegisters(FSlots->GetRegNum(Num), FSlots->GetRegCount(Num));
      break;
    case SLOT_FUNC_WRITE_REGISTER:
      FStatus = PORT_TRANS;
      WriteRegister(FSlots->GetRegNum(Num), FSlots->GetRegValue(Num));
      break;
    default:
      break;  // unknown request kind: nothing is sent
  }
}

// ---- requests ----------------------------------------------------------------------------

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
    FStatus = PORT_ERROR;
    FError = ERR_TRANS;
    return;
  }
  FRegCount = RCount;
  FRecCount = RCount / 8 + 9 + (RCount % 8 != 0 ? 1 : 0);
  SendRequest(FC_READ_COILS, RNum, RCount);
}

void TModbusTcpPort::ReadRegisters(int RNum, int RCount) {
  if (!BlockFits(FC_READ_HOLDING_REGISTERS, RNum, RCount)) {
    FStatus = PORT_ERROR;
    FError = ERR_TRANS;
    return;
  }
  FRegCount = RCount;
  FRecCount = 2 * RCount + 9;
  SendRequest(FC_READ_HOLDING_REGISTERS, RNum, RCount);
}

void TModbusTcpPort::WriteRegister(int RNum, int RVal) {
  FRecCount = REQUEST_SIZE;  // the echo of the request
  SendRequest(FC_WRITE_SINGLE_REGISTER, RNum, RVal);
}

void TModbusTcpPort::SendRequest(int FunctionCode, int RNum, int Word) {
  FFunctionCode = static_cast<std::uint8_t>(FunctionCode);
  FRegNum = RNum;
  FTransID = (FTransID + 1) & 0xFFFF;
  SetHeader();
  FTxBuffer[7] = FFunctionCode;
  FTxBuffer[8] = static_cast<std::uint8_t>((RNum >> 8) & 0xFF);
  FTxBuffer[9] = static_cast<std::uint8_t>(RNum & 0xFF);
  FTxBuffer[10] = static_cast<std::uint8_t>((Word >> 8) & 0xFF);
  FTxBuffer[11] = static_cast<std::uint8_t>(Word & 0xFF);
  SendFrame();
}

void TModbusTcpPort::SetHeader() {
  const int length = REQUEST_SIZE - 6;
  FTxBuffer[0] = static_cast<std::uint8_t>((FTransID >> 8) & 0xFF);
  FTxBuffer[1] = static_cast<std::uint8_t>(FTransID & 0xFF);
  FTxBuffer[2] = 0;
  FTxBuffer[3] = 0;
  FTxBuffer[4] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
  FTxBuffer[5] = static_cast<std::uint8_t>(length & 0xFF);
  FTxBuffer[6] = FSlaveAddr;
}

QByteArray TModbusTcpPort::Request() const {
  return QByteArray(reinterpret_cast<const char*>(FTxBuffer.data()), REQUEST_SIZE);
}

void TModbusTcpPort::SendFrame() {
  FError = ERR_NONE;
  if (!TCPClient->IsConnected()) {
    FStatus = PORT_ERROR;
    FError = ERR_NOT_CONNECTED;
    return;
  }
  if (!TCPClient->Write(Request())) {
    FStatus = PORT_ERROR;
    FError = ERR_TRANS;
    return;
  }
  FSentIDs[FSentCount++ % FSentIDs.size()] = static_cast<std::uint16_t>(FTransID);
}

bool TModbusTcpPort::SentEarlier(int id) const {
  const std::size_t known = std::min<std::size_t>(FSentCount, FSentIDs.size());
  return std::find(FSentIDs.cbegin(), FSentIDs.cbegin() + known, id) != FSentIDs.cbegin() + known;
}

// ---- replies -----------------------------------------------------------------------------

// Reads even when the connection is down by now: a reply that came in before the peer closed it
// is still with the client, and counts.
void TModbusTcpPort::ReceiveFrame() {
  FError = ERR_NONE;
  FReadOnOpenLink = TCPClient->IsConnected();
  FRxAssembly.clear();
  FReadDeadline.setRemainingTime(READ_TIMEOUT_MS);
  Suspend(TSuspend::Read);
  ReadMore();
}

void TModbusTcpPort::ReadMore() {
  const int remaining =
      static_cast<int>(std::clamp<qint64>(FReadDeadline.remainingTime(), 0, READ_TIMEOUT_MS));
  TCPClient->Read(remaining, [this](TReadOutcome outcome, const QByteArray& bytes) {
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
      return FinishRead(FReadOnOpenLink ? ERR_REC : ERR_NOT_CONNECTED, false);
    case TReadOutcome::Disconnected:
      return FinishRead(ERR_NOT_CONNECTED, false);
    case TReadOutcome::Data:
      break;
  }

  FRxAssembly += bytes;
  for (;;) {
    const int size = ModbusFrame::FrameSize(FRxAssembly);
    if (size < 0) return FinishRead(ERR_REC, true);
    if (size == 0) return ReadMore();

    const int id = ModbusFrame::TransactionId(FRxAssembly);
    if (id != FTransID) {
      if (!SentEarlier(id)) return FinishRead(ERR_ID, true);
      if (FRxAssembly.size() < size) return ReadMore();
      FRxAssembly.remove(0, size);  // a late reply to an earlier request
      continue;
    }
    if (size != FRecCount && size != ModbusFrame::EXCEPTION_SIZE) {
      return FinishRead(ERR_REC, true);
    }
    if (FRxAssembly.size() < size) return ReadMore();

    const QByteArray frame = FRxAssembly.left(size);
    if (ModbusFrame::CheckReply(Request(), frame, FRecCount) != ModbusFrame::TReplyCheck::Ok) {
      return FinishRead(ERR_REC, true);
    }
    std::copy_n(frame.cbegin(), std::min<qsizetype>(frame.size(), BUFFER_SIZE), FRxBuffer.begin());
    FRecID = id;
    return FinishRead(ERR_NONE, false);
  }
}

void TModbusTcpPort::FinishRead(TPortError error, bool discardInput) {
  if (error != ERR_NONE) {
    FStatus = PORT_ERROR;
    FError = error;
  }
  if (discardInput) TCPClient->DiscardInput();
  FRxAssembly.clear();
  FReconnectNow = error == ERR_NONE;
  // A connection whose peer went away without a reset (a rebooted link device, a lost Wi-Fi)
  // stays open and only times out: after a few time-outs in a row it is closed, so that the
  // supervision connects anew at its next turn.
  FTimeouts = error == ERR_TIMEOUT ? FTimeouts + 1 : 0;
  if (FTimeouts >= MAX_TIMEOUTS) {
    FTimeouts = 0;
    TCPClient->Disconnect();
  }
  // The next tick comes a full interval after the read returned.
  SocketTimer->SetInterval(TICK_MS);
  SocketTimer->SetEnabled(true);
  Resume(&TModbusTcpPort::AfterRead);
}

// Reads no further than the reply buffer, whatever the slot and the request say.
void TModbusTcpPort::StoreReply() {
  const int active = FSlots->ActiveSlot();
  switch (FSlots->GetFunctionCode(active)) {
    case SLOT_FUNC_READ_REGISTERS:
      for (int i = 0; i < FRegCount && 10 + 2 * i < BUFFER_SIZE; ++i) {
        // Reply byte 10 (1-based) is the first data byte.
        const int hi = FRxBuffer[9 + 2 * i];
        const int lo = FRxBuffer[10 + 2 * i];
        FImage->WriteTableREG(FRegNum + i, hi * 256 + lo);
      }
      break;
    case SLOT_FUNC_READ_COILS:
      for (int k = 0; k < FRegCount && 9 + k / 8 < BUFFER_SIZE; ++k) {
        const int data = FRxBuffer[9 + k / 8];
        FImage->WriteTableBIT(FRegNum + k, ((data >> (k % 8)) & 1) != 0);
      }
      break;
    default:
      break;  // a write stores nothing
  }
}

// ---- events and buffers ------------------------------------------------------------------

void TModbusTcpPort::FireTrans(TPortStatus state) {
  if (OnTrans) OnTrans(state);
}

void TModbusTcpPort::FireError(TPortStatus state, TPortError code) {
  if (OnError) OnError(state, code);
}

int TModbusTcpPort::ReadTxBuffer(int Num) const {
  return (Num >= 1 && Num <= BUFFER_SIZE) ? FTxBuffer[Num - 1] : 0;
}
