/*
 * Lists the IPv4 addresses of the host's interfaces that are up, running and not loopback, each
 * with its interface name and prefix length, or gives a fixed loopback-only source for demos and
 * tests.
 */
#include "SubnetSource.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>

QList<TSubnetEntry> TNetworkInterfaceSource::Subnets() const {
  QList<TSubnetEntry> entries;
  const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    // Both flags must be set: an interface that is up but not running is skipped.
    if ((iface.flags() & wanted) != wanted) continue;
    if (iface.flags() & QNetworkInterface::IsLoopBack) continue;
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      // IPv6 entries are skipped, since TSubnetEntry holds only an IPv4 address.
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
