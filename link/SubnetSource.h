// Where the link search finds the subnets to search: the host's own IPv4 interfaces, or a fixed
// table (loopback alone for a demo or a test on the simulator).
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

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
