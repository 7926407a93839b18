#include "LinkSearch.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QSet>
#include <QTcpSocket>
#include <QtGlobal>
#include <algorithm>

#include "ModbusFrame.h"
#include "RegisterMap.h"
#include "ServerAddress.h"

// ---- candidates ----------------------------------------------------------------------------

QList<TSubnetEntry> TNetworkInterfaceSource::Subnets() const {
  QList<TSubnetEntry> entries;
  const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    if ((iface.flags() & wanted) != wanted) continue;
    if (iface.flags() & QNetworkInterface::IsLoopBack) continue;
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() != QAbstractSocket::IPv4Protocol) continue;
      entries.append({iface.humanReadableName(), ip.toIPv4Address(), entry.prefixLength(), false});
    }
  }
  return entries;
}

std::shared_ptr<TSubnetSource> LoopbackSubnetSource() {
  return std::make_shared<TFixedSubnetSource>(
      QList<TSubnetEntry>{{QStringLiteral("lo"), 0x7F000001u, 24, true}}, true);
}

namespace LinkSearch {

namespace {

bool InNet(std::uint32_t address, std::uint32_t net, int prefix) {
  const std::uint32_t mask = prefix == 0 ? 0u : ~0u << (32 - prefix);
  return (address & mask) == net;
}

bool IsLoopbackAddress(std::uint32_t address) {
  return InNet(address, 0x7F000000u, 8);
}

struct TRange {
  std::uint32_t first;
  std::uint32_t last;
};

}  // namespace

QString AddressText(std::uint32_t address) {
  return TServerAddress::DottedText(address);
}

bool ParseAddress(const QString& text, std::uint32_t& address) {
  const TServerAddress parsed = TServerAddress::Parse(text);
  if (parsed.Status() != TServerAddress::ADDRESS_IPV4) return false;
  address = parsed.IPv4();
  return true;
}

bool IsPrivateOrLinkLocal(std::uint32_t address) {
  return InNet(address, 0x0A000000u, 8) ||   // 10/8
         InNet(address, 0xAC100000u, 12) ||  // 172.16/12
         InNet(address, 0xC0A80000u, 16) ||  // 192.168/16
         InNet(address, 0xA9FE0000u, 16);    // 169.254/16
}

QList<std::uint32_t> Candidates(const QList<TSubnetEntry>& entries, const QString& lastKnown,
                                bool includeLoopback) {
  QList<std::uint32_t> list;
  QSet<std::uint32_t> seen;
  QList<TRange> ranges;

  for (const TSubnetEntry& entry : entries) {
    const QString where = entry.interfaceName + QLatin1Char(' ') + AddressText(entry.address) +
                          QLatin1Char('/') + QString::number(entry.prefixLength);
    const bool loopback = IsLoopbackAddress(entry.address);
    if (entry.loopback || loopback) {
      if (!includeLoopback || !loopback) {
        qInfo("Link search: loopback %s skipped", qPrintable(where));
        continue;
      }
    } else if (!IsPrivateOrLinkLocal(entry.address)) {
      qInfo("Link search: %s is not a private or link-local network, skipped", qPrintable(where));
      continue;
    }
    if (entry.prefixLength < 0 || entry.prefixLength > 32) {
      qInfo("Link search: %s has no valid prefix, skipped", qPrintable(where));
      continue;
    }

    const int prefix = std::max(entry.prefixLength, MIN_PREFIX);
    const std::uint32_t mask = ~0u << (32 - prefix);
    const std::uint32_t net = entry.address & mask;
    const std::uint32_t broadcast = net | ~mask;
    // A /31 has no network or broadcast address (both are hosts), a /32 only the host itself.
    const TRange range = prefix >= 31 ? TRange{net, broadcast} : TRange{net + 1, broadcast - 1};
    ranges.append(range);

    for (std::uint64_t a = range.first; a <= range.last && list.size() < MAX_CANDIDATES; ++a) {
      const auto address = static_cast<std::uint32_t>(a);
      if (seen.contains(address)) continue;
      seen.insert(address);
      list.append(address);
    }
  }

  // The address that worked last time goes first, as long as it is one the search may try.
  std::uint32_t last = 0;
  if (ParseAddress(lastKnown, last) &&
      std::any_of(ranges.begin(), ranges.end(),
                  [last](const TRange& r) { return last >= r.first && last <= r.last; })) {
    list.removeOne(last);
    list.prepend(last);
    if (list.size() > MAX_CANDIDATES) list.removeLast();
  }
  return list;
}

}  // namespace LinkSearch

// ---- probe ---------------------------------------------------------------------------------

namespace {

constexpr std::uint16_t PROBE_TRANSACTION = 1;
constexpr int PROBE_REPLY_SIZE = ModbusFrame::MBAP_SIZE + 2 + 2 * 2;  // fc, byte count, 2 regs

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
  if (FStarting) return;  // a probe settled inside connectToHost: the loop below goes on
  FStarting = true;
  while (FRunning && static_cast<int>(FProbes.size()) < MAX_PARALLEL && FNext < Total()) {
    auto owned = std::make_unique<TProbe>();
    TProbe* probe = owned.get();
    probe->index = FNext++;
    probe->socket = new QTcpSocket(this);
    probe->timer = new QTimer(this);
    probe->timer->setSingleShot(true);
    connect(probe->timer, &QTimer::timeout, this, [this, probe] { Settle(probe, false, 0, 0); });
    connect(probe->socket, &QTcpSocket::connected, this, [this, probe] {
      probe->timer->start(REPLY_TIMEOUT_MS);
      probe->socket->write(ProbeRequest());
    });
    connect(probe->socket, &QTcpSocket::readyRead, this, [this, probe] { OnData(probe); });
    connect(probe->socket, &QTcpSocket::errorOccurred, this,
            [this, probe] { Settle(probe, false, 0, 0); });
    FProbes.push_back(std::move(owned));
    probe->timer->start(CONNECT_TIMEOUT_MS);
    probe->socket->connectToHost(QHostAddress(FCandidates[probe->index]), FPort);
  }
  FStarting = false;
  if (FRunning && FDone == Total()) Finish();
}

void TLinkSearch::OnData(TProbe* probe) {
  probe->received += probe->socket->readAll();
  const int size = ModbusFrame::FrameSize(probe->received);
  if (size == 0 || (size > 0 && probe->received.size() < size)) return;  // more to come
  int type = 0;
  int firmware = 0;
  const bool accepted = size > 0 && AcceptReply(probe->received.left(size), type, firmware);
  Settle(probe, accepted, type, firmware);
}

void TLinkSearch::Settle(TProbe* probe, bool accepted, int type, int firmware) {
  const auto it = std::find_if(FProbes.begin(), FProbes.end(),
                               [probe](const auto& p) { return p.get() == probe; });
  if (it == FProbes.end()) return;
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
  std::sort(FFound.begin(), FFound.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<TFoundController> found;
  for (const auto& f : FFound)
    found.append(f.second);
  emit finished(found);
}
