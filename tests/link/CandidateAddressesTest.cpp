// The link search's candidate addresses, built from tables of interfaces.
#include <gtest/gtest.h>

#include <QSet>

#include "CandidateAddresses.h"

namespace {

// Parses dotted text with LinkSearch::ParseAddress; text that does not parse fails the test,
// naming the text, and gives 0.
std::uint32_t Ip(const char* text) {
  std::uint32_t a = 0;
  EXPECT_TRUE(LinkSearch::ParseAddress(QLatin1String(text), a)) << text;
  return a;
}

// One row of an interface table: name, address, prefix length and loopback flag, with the address
// parsed through Ip.
TSubnetEntry Entry(const char* name, const char* address, int prefix, bool loopback = false) {
  return TSubnetEntry{QLatin1String(name), Ip(address), prefix, loopback};
}

const QList<TSubnetEntry> kLoopback = {Entry("lo", "127.0.0.1", 8, true)};

}  // namespace

// Each case gives the expected count and the first and last candidate. A /24 gives its 254 hosts
// without .0 and .255. The /28 around .37 spans .32 to .47, so hosts .33 to .46 make 14. Wider
// prefixes shrink to the host's own /24. With five /24s the cap of 1024 takes four whole ones
// (1016) and 8 of the fifth, ending at 10.0.5.8. A last-known address in a searched subnet moves
// to the front and takes one of those slots, so the list then ends at 10.0.5.7.
TEST(CandidateAddresses, FromTablesOfInterfaces) {
  const struct {
    const char* name;
    QList<TSubnetEntry> entries;
    const char* lastKnown;
    bool includeLoopback;
    int size;
    const char* first;  // "" for an empty list
    const char* last;
  } cases[] = {
      {"one /24",
       {Entry("eth0", "192.168.1.37", 24)},
       "",
       false,
       254,
       "192.168.1.1",
       "192.168.1.254"},
      {"two interfaces, in their order",
       {Entry("eth0", "192.168.1.37", 24), Entry("wlan0", "10.0.5.2", 24)},
       "",
       false,
       508,
       "192.168.1.1",
       "10.0.5.254"},
      {"a /16 bounded to the host's /24",
       {Entry("eth0", "172.16.4.9", 16)},
       "",
       false,
       254,
       "172.16.4.1",
       "172.16.4.254"},
      {"a /8 too", {Entry("eth0", "10.20.30.40", 8)}, "", false, 254, "10.20.30.1", "10.20.30.254"},
      {"a /28 stays a /28",
       {Entry("eth0", "192.168.1.37", 28)},
       "",
       false,
       14,
       "192.168.1.33",
       "192.168.1.46"},
      {"link-local",
       {Entry("eth0", "169.254.3.4", 16)},
       "",
       false,
       254,
       "169.254.3.1",
       "169.254.3.254"},
      {"the same subnet twice is searched once",
       {Entry("eth0", "192.168.1.37", 24), Entry("eth1", "192.168.1.80", 24)},
       "",
       false,
       254,
       "192.168.1.1",
       "192.168.1.254"},
      {"loopback skipped", kLoopback, "", false, 0, "", ""},
      {"loopback when the source allows it", kLoopback, "", true, 254, "127.0.0.1", "127.0.0.254"},
      {"public ranges skipped",
       {Entry("eth0", "8.8.8.8", 24), Entry("eth1", "172.32.0.1", 24),
        Entry("wwan0", "100.64.0.1", 10), Entry("eth2", "192.169.0.1", 24)},
       "",
       false,
       0,
       "",
       ""},
      {"a public one among private ones",
       {Entry("eth0", "81.2.69.160", 24), Entry("wlan0", "192.168.0.10", 24)},
       "",
       false,
       254,
       "192.168.0.1",
       "192.168.0.254"},
      {"last-known first",
       {Entry("eth0", "192.168.1.37", 24)},
       "192.168.1.200",
       false,
       254,
       "192.168.1.200",
       "192.168.1.254"},
      {"last-known outside the searched subnets is not tried",
       {Entry("eth0", "192.168.1.37", 24)},
       "192.168.0.222",
       false,
       254,
       "192.168.1.1",
       "192.168.1.254"},
      {"last-known public is not tried",
       {Entry("eth0", "192.168.1.37", 24)},
       "8.8.8.8",
       false,
       254,
       "192.168.1.1",
       "192.168.1.254"},
      {"last-known not an address",
       {Entry("eth0", "192.168.1.37", 24)},
       "sauna.local",
       false,
       254,
       "192.168.1.1",
       "192.168.1.254"},
      {"last-known on loopback only when allowed", {}, "127.0.0.9", true, 0, "", ""},
      {"two /24s of one interface, both",
       {Entry("eth0", "192.168.1.37", 24), Entry("eth0", "192.168.2.37", 24)},
       "",
       false,
       508,
       "192.168.1.1",
       "192.168.2.254"},
      {"one interface's /24s up to 1024 in all",
       {Entry("eth0", "10.0.1.1", 24), Entry("eth0", "10.0.2.1", 24), Entry("eth0", "10.0.3.1", 24),
        Entry("eth0", "10.0.4.1", 24), Entry("eth0", "10.0.5.1", 24)},
       "",
       false,
       1024,
       "10.0.1.1",
       "10.0.5.8"},
      {"at most 1024 in all",
       {Entry("a", "10.0.1.1", 24), Entry("b", "10.0.2.1", 24), Entry("c", "10.0.3.1", 24),
        Entry("d", "10.0.4.1", 24), Entry("e", "10.0.5.1", 24)},
       "",
       false,
       1024,
       "10.0.1.1",
       "10.0.5.8"},
      {"last-known beyond the cap still goes first",
       {Entry("a", "10.0.1.1", 24), Entry("b", "10.0.2.1", 24), Entry("c", "10.0.3.1", 24),
        Entry("d", "10.0.4.1", 24), Entry("e", "10.0.5.1", 24)},
       "10.0.5.100",
       false,
       1024,
       "10.0.5.100",
       "10.0.5.7"},
  };
  // Candidates takes the table, the last-known text (possibly empty or not an address) and whether
  // loopback is allowed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<std::uint32_t> list =
        LinkSearch::Candidates(c.entries, QLatin1String(c.lastKnown), c.includeLoopback);
    // ASSERT rather than EXPECT, so first() and last() are never called on a list of the wrong or
    // zero size.
    ASSERT_EQ(list.size(), c.size);
    // Empty cases have no first or last to compare.
    if (c.size == 0) continue;
    EXPECT_EQ(LinkSearch::AddressText(list.first()), QLatin1String(c.first));
    EXPECT_EQ(LinkSearch::AddressText(list.last()), QLatin1String(c.last));
    // A set built from the list keeps every element only if no address repeats, as when two
    // interfaces share a subnet.
    EXPECT_EQ(QSet<std::uint32_t>(list.begin(), list.end()).size(), list.size()) << "duplicates";
    for (std::uint32_t a : list) {
      const bool loopback = (a >> 24) == 127;
      // Whatever the case, no public address may appear; loopback is let through only when the
      // case allows it.
      EXPECT_TRUE(LinkSearch::IsPrivateOrLinkLocal(a) || (loopback && c.includeLoopback))
          << LinkSearch::AddressText(a).toStdString();
    }
  }
}
