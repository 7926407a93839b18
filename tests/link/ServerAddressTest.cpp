// Reading a typed address: the edges of the name rule that the window's table of texts leaves
// out, the choice of the IPv4 address among a name's, and the system's lookup, asked only for
// "localhost" (answered from the hosts file).
#include <gtest/gtest.h>

#include <QHostAddress>
#include <optional>

#include "QtHostResolver.h"
#include "ServerAddress.h"
#include "WaitFor.h"

TEST(ServerAddress, ReadsDottedAddressesAndNamesAndNothingElse) {
  // At 63 characters a label is at the longest the name rule accepts; one more character makes the
  // text invalid.
  const QString label63(63, QLatin1Char('a'));
  // Four labels of 62 characters joined by three dots give 251 characters, and ".c" brings the
  // name to 253, the longest accepted; one more character is refused.
  const QString name253 = QStringList(4, QString(62, QLatin1Char('b'))).join('.') + ".c";
  // Each case holds the typed text, the status Parse is expected to give and the text it keeps:
  // dotted addresses lose the leading zeros of each part, while any other text comes back as
  // typed.
  const struct {
    QString text;
    TServerAddress::TStatus status;
    QString normalised;
  } cases[] = {
      {"", TServerAddress::ADDRESS_EMPTY, ""},
      {"  ", TServerAddress::ADDRESS_EMPTY, ""},
      {"010.001.000.099", TServerAddress::ADDRESS_IPV4, "10.1.0.99"},
      {"0.0.0.0", TServerAddress::ADDRESS_IPV4, "0.0.0.0"},
      {"255.255.255.255", TServerAddress::ADDRESS_IPV4, "255.255.255.255"},
      {"1.2.3.4.", TServerAddress::ADDRESS_INVALID, "1.2.3.4."},
      {"1..3.4", TServerAddress::ADDRESS_INVALID, "1..3.4"},
      {"12", TServerAddress::ADDRESS_INVALID, "12"},
      {"Sauna-1.local", TServerAddress::ADDRESS_NAME, "Sauna-1.local"},
      {"my_sauna", TServerAddress::ADDRESS_NAME, "my_sauna"},
      {"1.2.3.4a", TServerAddress::ADDRESS_NAME, "1.2.3.4a"},
      {label63, TServerAddress::ADDRESS_NAME, label63},
      {label63 + "a", TServerAddress::ADDRESS_INVALID, label63 + "a"},
      {name253, TServerAddress::ADDRESS_NAME, name253},
      {name253 + "c", TServerAddress::ADDRESS_INVALID, name253 + "c"},
      {"-sauna", TServerAddress::ADDRESS_INVALID, "-sauna"},
      {"sauna-", TServerAddress::ADDRESS_INVALID, "sauna-"},
      {"sauna..local", TServerAddress::ADDRESS_INVALID, "sauna..local"},
      {"sauna.0x1F", TServerAddress::ADDRESS_INVALID, "sauna.0x1F"},
      {"::1", TServerAddress::ADDRESS_INVALID, "::1"},
      {QString::fromUtf8("sauna\u00e9"), TServerAddress::ADDRESS_INVALID,
       QString::fromUtf8("sauna\u00e9")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const TServerAddress address = TServerAddress::Parse(c.text);
    EXPECT_EQ(address.Status(), c.status);
    EXPECT_EQ(address.Text(), c.normalised);
  }
  // Leading zeros are read as decimal: the last part 010 gives 10, so the address is 127 << 24 |
  // 10, which is 0x7F00000A.
  EXPECT_EQ(TServerAddress::Parse("127.0.0.010").IPv4(), 0x7F00000Au);
}

TEST(ServerAddress, TheFirstIPv4AddressOfANameCounts) {
  const QHostAddress v6(QStringLiteral("::1"));
  const QHostAddress a(QStringLiteral("127.0.0.7"));
  const QHostAddress b(QStringLiteral("127.0.0.8"));
  EXPECT_EQ(TServerAddress::FirstIPv4({v6, a, b}), std::optional<std::uint32_t>(0x7F000007u));
  EXPECT_EQ(TServerAddress::FirstIPv4({v6}), std::nullopt);
  EXPECT_EQ(TServerAddress::FirstIPv4({}), std::nullopt);
}

TEST(ServerAddress, TheSystemsLookupAnswersLocalhostInTheBackground) {
  TQtHostResolver resolver;
  bool answered = false;
  std::optional<std::uint32_t> ipv4;
  resolver.Lookup(QStringLiteral("localhost"), [&](const QList<QHostAddress>& addresses) {
    answered = true;
    ipv4 = TServerAddress::FirstIPv4(addresses);
  });
  EXPECT_FALSE(answered);  // never from inside the call
  ASSERT_TRUE(WaitFor([&] { return answered; }, 5000));
  ASSERT_TRUE(ipv4.has_value());
  // Only the top byte is checked, so any 127.x.x.x answer from the hosts file passes.
  EXPECT_EQ(*ipv4 >> 24, 127u);
}
