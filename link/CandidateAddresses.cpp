/*
 * Turns the host's interface entries into an ordered list of IPv4 addresses to probe, with no
 * address twice. Each entry is filtered (loopback, outside the private ranges, bad prefix),
 * narrowed to at least a /24, and expanded into its host range. The ranges are also collected, so
 * the last known address is moved to the front only when it falls inside one of them.
 */
#include "CandidateAddresses.h"

#include <QSet>
#include <QtGlobal>
#include <algorithm>

#include "ServerAddress.h"

namespace LinkSearch {

namespace {

bool InNet(std::uint32_t address, std::uint32_t net, int prefix) {
  // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined; prefix 8 gives
  // 0xFF000000. `net` must already be masked for the comparison to match.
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
  // Only a plain IPv4 result counts, so IPv6 text or a host name gives false and leaves `address`
  // unchanged.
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
    // A 127/8 address passes only with includeLoopback, and it skips the private-range test. An
    // entry flagged loopback whose address lies outside 127/8 is always skipped.
    if (entry.loopback || loopback) {
      if (!includeLoopback || !loopback) {
        qInfo("Link search: loopback %s skipped", qPrintable(where));
        continue;
      }
    } else if (!IsPrivateOrLinkLocal(entry.address)) {
      qInfo("Link search: %s is not a private or link-local network, skipped", qPrintable(where));
      continue;
    }
    // After this check and the max below, the prefix lies in 24..32, so the shift by 32 - prefix
    // stays within 0..8.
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

    // A 64-bit counter lets the loop end even when range.last is 0xFFFFFFFF. The cap counts all
    // entries together, and overlapping entries add nothing twice.
    for (std::uint64_t a = range.first; a <= range.last && list.size() < MAX_CANDIDATES; ++a) {
      const auto address = static_cast<std::uint32_t>(a);
      if (seen.contains(address)) continue;
      seen.insert(address);
      list.append(address);
    }
  }

  // The address that worked last time goes first, as long as it is one the search may try.
  std::uint32_t last = 0;
  // The ranges are tested instead of the list, so an address past the cap still qualifies.
  // removeOne then does nothing, the prepend makes MAX_CANDIDATES + 1 entries, and the removeLast
  // below trims the list back.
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
