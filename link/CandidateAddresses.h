// The addresses the link search tries, in the order it tries them: from the host's own IPv4
// interfaces, the addresses of the subnet of each of an interface's addresses, bounded to the
// host's /24 there, private ranges (10/8, 172.16/12, 192.168/16) and link-local (169.254/16)
// only, the address that worked last time first.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

#include "SubnetSource.h"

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
