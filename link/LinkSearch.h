// Finding the link device on the local network: which addresses to try, and the probe that tries
// them.
//
// The candidates come from the host's own IPv4 interfaces: the addresses of the subnet of each
// of an interface's addresses, bounded to the host's /24 there, private ranges (10/8, 172.16/12,
// 192.168/16) and link-local (169.254/16) only. The probe connects to many of them at once, each
// with a short time-out, and asks every server that accepts for registers 100 and 101; only a
// well-formed answer naming a known controller type counts. Everything runs on the event loop:
// nothing here blocks.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

// One IPv4 address of one of the host's network interfaces.
struct TSubnetEntry {
  QString interfaceName;
  std::uint32_t address = 0;  // host byte order
  int prefixLength = 0;       // 0..32
  bool loopback = false;      // the interface is the host's loopback
};

// Where the subnets to search come from.
class TSubnetSource {
 public:
  virtual ~TSubnetSource() = default;
  virtual QList<TSubnetEntry> Subnets() const = 0;
  // Whether loopback addresses may be searched. Only a source made for tests says so: the
  // link device is never on the host itself.
  virtual bool IncludesLoopback() const { return false; }
};

// The host's active IPv4 interfaces (up, running, not loopback), through QNetworkInterface.
class TNetworkInterfaceSource final : public TSubnetSource {
 public:
  QList<TSubnetEntry> Subnets() const override;
};

// A fixed table of subnets.
class TFixedSubnetSource final : public TSubnetSource {
 public:
  explicit TFixedSubnetSource(QList<TSubnetEntry> entries, bool includesLoopback = false)
      : FEntries(std::move(entries)), FIncludesLoopback(includesLoopback) {}
  QList<TSubnetEntry> Subnets() const override { return FEntries; }
  bool IncludesLoopback() const override { return FIncludesLoopback; }

 private:
  QList<TSubnetEntry> FEntries;
  bool FIncludesLoopback;
};

// 127.0.0.0/24 alone: what a demo or a test on the simulator searches.
std::shared_ptr<TSubnetSource> LoopbackSubnetSource();

namespace LinkSearch {

inline constexpr int MAX_CANDIDATES = 1024;
inline constexpr int MIN_PREFIX = 24;  // a wider subnet is searched only in the host's /24

// Dotted-quad text of an address in host byte order, and back (false for anything else); the
// octets are read as TServerAddress reads a typed address, decimal also with leading zeros.
QString AddressText(std::uint32_t address);
bool ParseAddress(const QString& text, std::uint32_t& address);

// True for 10/8, 172.16/12, 192.168/16 and 169.254/16.
bool IsPrivateOrLinkLocal(std::uint32_t address);

// The addresses to try, in order: lastKnown first when it lies in one of the searched subnets,
// then each entry's subnet (bounded to the host's /24) in ascending order without its network
// and broadcast addresses, every entry of an interface in turn (an interface with two /24s gets
// both); no address twice; at most MAX_CANDIDATES in all. Entries outside the private and
// link-local ranges are skipped (loopback ones too, unless includeLoopback), with a note in the
// log.
QList<std::uint32_t> Candidates(const QList<TSubnetEntry>& entries, const QString& lastKnown,
                                bool includeLoopback);

}  // namespace LinkSearch

// A controller that answered the probe.
struct TFoundController {
  QString address;
  int type = 0;      // register 100, a known controller type
  int firmware = 0;  // register 101
};

// Probes candidate addresses for the controller: up to MAX_PARALLEL TCP connects at once, each
// given CONNECT_TIMEOUT_MS; on a connect, one read of registers 100 and 101 of unit 1, answered
// within REPLY_TIMEOUT_MS.
class TLinkSearch final : public QObject {
  Q_OBJECT

 public:
  static constexpr int MAX_PARALLEL = 64;
  static constexpr int CONNECT_TIMEOUT_MS = 300;
  static constexpr int REPLY_TIMEOUT_MS = 1000;
  static constexpr int UNIT = 1;

  explicit TLinkSearch(QObject* parent = nullptr);
  ~TLinkSearch() override;

  // Starts a search of the addresses on the given TCP port; a search under way is dropped
  // first. progress and finished always come later from the event loop, also for an empty list.
  void Start(const QList<std::uint32_t>& candidates, std::uint16_t port);
  // Drops the search under way: every connection is closed and nothing more is reported.
  void Stop();

  bool Running() const { return FRunning; }
  int Done() const { return FDone; }
  int Total() const { return static_cast<int>(FCandidates.size()); }

  // The request every candidate gets.
  static QByteArray ProbeRequest();
  // Checks a complete answer to ProbeRequest(): true, with the type and firmware filled in, for
  // a well-formed reply whose register 100 is a known controller type.
  static bool AcceptReply(const QByteArray& reply, int& type, int& firmware);

 signals:
  // After each candidate has been settled: done of total.
  void progress(int done, int total);
  // Once every candidate has been settled; the controllers in candidate order.
  void finished(const QList<TFoundController>& found);

 private:
  struct TProbe;
  void StartNext();
  void Settle(TProbe* probe, bool accepted, int type, int firmware);
  void OnData(TProbe* probe);
  void Finish();

  QList<std::uint32_t> FCandidates;
  std::uint16_t FPort = 0;
  int FNext = 0;
  int FDone = 0;
  bool FRunning = false;
  std::vector<std::unique_ptr<TProbe>> FProbes;      // the ones under way
  QVector<std::pair<int, TFoundController>> FFound;  // with the candidate's index
  QTimer FKick;                                      // starts the probes from the event loop
  bool FStarting = false;                            // StartNext is on the stack
};
