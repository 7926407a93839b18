/*
 * Runs the controller probe as a pool of TCP connections driven by the event loop. Start resets
 * the state and schedules StartNext through a zero-interval single-shot timer, so the signals come
 * later even for an empty list. StartNext fills the pool up to MAX_PARALLEL. Each probe ends in
 * Settle (time-out, socket error, or a complete reply via OnData), which closes it, counts it,
 * emits progress and refills the pool. Once every candidate has settled, Finish orders the hits by
 * candidate index.
 */
#include "LinkSearch.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>

#include "CandidateAddresses.h"
#include "ModbusFrame.h"
#include "RegisterMap.h"

namespace {

constexpr std::uint16_t PROBE_TRANSACTION = 1;
// The MBAP header, then the function code, the byte count and two 16-bit registers.
constexpr int PROBE_REPLY_SIZE = ModbusFrame::MBAP_SIZE + 2 + 2 * 2;  // fc, byte count, 2 regs

// A big-endian 16-bit word. The uint8 casts keep bytes above 127 from going negative: 0x01, 0x2C
// gives 300.
int Word(const QByteArray& bytes, int index) {
  return static_cast<std::uint8_t>(bytes[index]) * 256 +
         static_cast<std::uint8_t>(bytes[index + 1]);
}

}  // namespace

struct TLinkSearch::TProbe {
  int index = 0;
  QTcpSocket* socket = nullptr;
  QTimer* timer = nullptr;  // connect, then reply time-out
  QByteArray received;

  // Ends the probe without a word more to owner: the socket and the timer go with the next
  // turn of the event loop.
  void Close(QObject* owner) {
    // Disconnecting first keeps signals raised while aborting away from the owner's slots.
    // deleteLater is needed because Close may run inside a slot of this very socket or timer.
    socket->disconnect(owner);
    timer->disconnect(owner);
    timer->stop();
    socket->abort();
    socket->deleteLater();
    timer->deleteLater();
  }
};

TLinkSearch::TLinkSearch(QObject* parent) : QObject(parent) {
  FKick.setSingleShot(true);
  FKick.setInterval(0);
  connect(&FKick, &QTimer::timeout, this, &TLinkSearch::StartNext);
}

TLinkSearch::~TLinkSearch() {
  Stop();
}

QByteArray TLinkSearch::ProbeRequest() {
  return ModbusFrame::ReadRequest(PROBE_TRANSACTION, UNIT, ModbusFrame::FC_READ_HOLDING_REGISTERS,
                                  SaunaMap::REG_CONTROLLER_TYPE, 2);
}

bool TLinkSearch::AcceptReply(const QByteArray& reply, int& type, int& firmware) {
  if (ModbusFrame::CheckReply(ProbeRequest(), reply, PROBE_REPLY_SIZE) !=
          ModbusFrame::TReplyCheck::Ok ||
      ModbusFrame::TransactionId(reply) != PROBE_TRANSACTION)
    return false;
  // The first register follows the header, the function code and the byte count. An empty type
  // text means an unknown controller type.
  const int code = Word(reply, 9);
  if (SaunaMap::ControllerTypeText(code).isEmpty()) return false;
  type = code;
  firmware = Word(reply, 11);
  return true;
}

void TLinkSearch::Start(const QList<std::uint32_t>& candidates, std::uint16_t port) {
  Stop();
  FCandidates = candidates;
  FPort = port;
  FNext = 0;
  FDone = 0;
  FFound.clear();
  FRunning = true;
  FKick.start();
}

void TLinkSearch::Stop() {
  FRunning = false;
  FKick.stop();
  for (const auto& probe : FProbes) {
    probe->Close(this);
  }
  FProbes.clear();
}

void TLinkSearch::StartNext() {
  // Settle calls StartNext. If a probe fails inside connectToHost, the nested call returns here
  // and the outer loop keeps filling the pool.
  if (FStarting) return;  // a probe settled inside connectToHost: the loop below goes on
  FStarting = true;
  while (FRunning && static_cast<int>(FProbes.size()) < MAX_PARALLEL && FNext < Total()) {
    auto owned = std::make_unique<TProbe>();
    TProbe* probe = owned.get();
    probe->index = FNext++;
    probe->socket = new QTcpSocket(this);
    probe->timer = new QTimer(this);
    probe->timer->setSingleShot(true);
    // One timer serves both phases: connected restarts it with REPLY_TIMEOUT_MS.
    connect(probe->timer, &QTimer::timeout, this, [this, probe] { Settle(probe, false, 0, 0); });
    connect(probe->socket, &QTcpSocket::connected, this, [this, probe] {
      probe->timer->start(REPLY_TIMEOUT_MS);
      probe->socket->write(ProbeRequest());
    });
    connect(probe->socket, &QTcpSocket::readyRead, this, [this, probe] { OnData(probe); });
    connect(probe->socket, &QTcpSocket::errorOccurred, this,
            [this, probe] { Settle(probe, false, 0, 0); });
    // The probe is stored before connectToHost, so a Settle reached from inside that call can find
    // it.
    FProbes.push_back(std::move(owned));
    probe->timer->start(CONNECT_TIMEOUT_MS);
    probe->socket->connectToHost(QHostAddress(FCandidates[probe->index]), FPort);
  }
  FStarting = false;
  // This covers both an empty candidate list (0 of 0) and the last Settle, whose nested StartNext
  // returned early because of the guard above.
  if (FRunning && FDone == Total()) Finish();
}

void TLinkSearch::OnData(TProbe* probe) {
  probe->received += probe->socket->readAll();
  const int size = ModbusFrame::FrameSize(probe->received);
  // Bytes beyond one frame are ignored through left(size). A negative size settles the probe at
  // once as not accepted.
  if (size == 0 || (size > 0 && probe->received.size() < size)) return;  // more to come
  int type = 0;
  int firmware = 0;
  const bool accepted = size > 0 && AcceptReply(probe->received.left(size), type, firmware);
  Settle(probe, accepted, type, firmware);
}

void TLinkSearch::Settle(TProbe* probe, bool accepted, int type, int firmware) {
  const auto it = std::find_if(FProbes.begin(), FProbes.end(),
                               [probe](const auto& p) { return p.get() == probe; });
  // A probe already settled (for example an error and a time-out both queued) or dropped by Stop
  // is no longer listed. It is looked up by address before any use, because it may already be
  // destroyed.
  if (it == FProbes.end()) return;
  // The index is copied because the erase destroys the probe.
  const int index = probe->index;
  probe->Close(this);
  FProbes.erase(it);

  ++FDone;
  if (accepted)
    FFound.append(
        {index, TFoundController{LinkSearch::AddressText(FCandidates[index]), type, firmware}});
  emit progress(FDone, Total());
  if (FRunning) StartNext();
}

void TLinkSearch::Finish() {
  FRunning = false;
  // Probes settle in any order, so the hits are sorted back into candidate order: candidate 5
  // answering before candidate 2 still yields 2, 5.
  std::sort(FFound.begin(), FFound.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<TFoundController> found;
  for (const auto& f : FFound)
    found.append(f.second);
  emit finished(found);
}
