/*
 * Classifies server address text typed by the user as a dotted IPv4 address, a host name or
 * invalid. Parse trims the text and sends text made only of digits and dots to the strict
 * dotted-quad reader, everything else to the host-name rules. It keeps a canonical text: the quad
 * rewritten from its numeric value, or the name without its trailing dot. DottedText renders a
 * 32-bit value back to dotted form, and FirstIPv4 picks the first IPv4 entry from a lookup result.
 */
#include "ServerAddress.h"

#include <QHostAddress>
#include <QStringList>
#include <algorithm>

namespace {

// Character limits for one DNS label and for a whole name.
constexpr int MAX_LABEL = 63;
constexpr int MAX_NAME = 253;

bool IsDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool AllDigits(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// Only ASCII letters, digits and the two connectors: no blanks, ':', '/', '@' or other marks.
bool IsLabelChar(QChar c) {
  return IsDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-') ||
         c == QLatin1Char('_');
}

bool IsLabel(const QString& label) {
  // "my-host" passes; "-host", "host-" and the empty label that ".." leaves in a name fail.
  return !label.isEmpty() && label.size() <= MAX_LABEL &&
         std::all_of(label.begin(), label.end(), IsLabelChar) &&
         !label.startsWith(QLatin1Char('-')) && !label.endsWith(QLatin1Char('-'));
}

// A number as the C library's address parser reads it: decimal, octal or hexadecimal.
bool LooksNumeric(const QString& label) {
  // Any all-digit label, such as "1", counts as a number.
  if (AllDigits(label)) return true;
  if (!label.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) return false;
  bool hex = false;
  label.mid(2).toUInt(&hex, 16);
  // toUInt fails on an empty string, so "0x" alone is caught by the size test; "0x1F" is numeric,
  // "0xg" is not.
  return hex || label.size() == 2;
}

// Four decimal octets, each one to three digits and at most 255.
std::optional<std::uint32_t> DottedQuad(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (const QString& part : parts) {
    // The size test turns down "0001"; the digit test turns down the empty part that "1..2.3"
    // leaves.
    if (!AllDigits(part) || part.size() > 3) return std::nullopt;
    const int octet = part.toInt();
    if (octet > 255) return std::nullopt;
    value = value << 8 | static_cast<std::uint32_t>(octet);
  }
  return value;
}

bool IsHostName(QString name) {
  // Only one trailing dot is dropped; a second leaves an empty label that fails IsLabel.
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  if (name.isEmpty() || name.size() > MAX_NAME) return false;
  const QStringList labels = name.split(QLatin1Char('.'));
  // A numeric last label rejects the name, so "host.123" and "a.0x10" are invalid.
  return std::all_of(labels.begin(), labels.end(), IsLabel) && !LooksNumeric(labels.last());
}

}  // namespace

TServerAddress TServerAddress::Parse(const QString& text) {
  TServerAddress address;
  address.FText = text.trimmed();
  if (address.FText.isEmpty()) return address;
  const bool digitsAndDots = std::all_of(address.FText.begin(), address.FText.end(), [](QChar c) {
    return IsDigit(c) || c == QLatin1Char('.');
  });
  if (digitsAndDots) {
    const std::optional<std::uint32_t> ipv4 = DottedQuad(address.FText);
    address.FStatus = ipv4 ? ADDRESS_IPV4 : ADDRESS_INVALID;
    if (ipv4) {
      address.FIPv4 = *ipv4;
      address.FText = DottedText(*ipv4);
    }
  } else if (IsHostName(address.FText)) {
    address.FStatus = ADDRESS_NAME;
    // "host.local." is kept as "host.local".
    if (address.FText.endsWith(QLatin1Char('.'))) address.FText.chop(1);
  } else {
    address.FStatus = ADDRESS_INVALID;
  }
  return address;
}

QString TServerAddress::DottedText(std::uint32_t address) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(address >> 24)
      .arg((address >> 16) & 0xFF)
      .arg((address >> 8) & 0xFF)
      .arg(address & 0xFF);
}

std::optional<std::uint32_t> TServerAddress::FirstIPv4(const QList<QHostAddress>& addresses) {
  // The first IPv4 entry in list order wins; IPv6 entries are skipped, and a list without IPv4
  // gives nullopt.
  for (const QHostAddress& address : addresses) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toIPv4Address();
  }
  return std::nullopt;
}
