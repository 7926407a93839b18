// The controller's address as the user typed it, read once and meaning what it says: a dotted
// IPv4 address, or a host name that has to be looked up before it can be connected to.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QHostAddress;

class TServerAddress {
 public:
  enum TStatus : std::uint8_t {
    ADDRESS_EMPTY = 0,    // nothing typed (blanks only)
    ADDRESS_IPV4 = 1,     // four decimal numbers 0..255 separated by dots
    ADDRESS_NAME = 2,     // a host name: look it up first
    ADDRESS_INVALID = 3,  // anything else: a short form, a port suffix, an octet above 255...
  };

  // Reads a text: blanks around it are ignored. Every octet is decimal, also with leading zeros
  // ("010" is ten, never eight), and has one to three digits. A name is made of dot-separated
  // labels of letters, digits, '-' and '_' (up to 63 characters each, 253 in all, one trailing
  // dot allowed), and its last label is no number, so "127.1" or "0x7f000001" is never taken
  // for a name that a resolver would read as an address.
  static TServerAddress Parse(const QString& text);

  TStatus Status() const { return FStatus; }
  // The address in host byte order; 0 unless Status is ADDRESS_IPV4.
  std::uint32_t IPv4() const { return FIPv4; }
  // What to connect to and to save: the dotted address without leading zeros, the name (without
  // blanks and trailing dot), or, for an empty or invalid text, the text without blanks.
  const QString& Text() const { return FText; }

  // Dotted-decimal text of an address in host byte order.
  static QString DottedText(std::uint32_t address);
  // The first IPv4 address among a name's lookup results (IPv6 ones do not count).
  static std::optional<std::uint32_t> FirstIPv4(const QList<QHostAddress>& addresses);

 private:
  TStatus FStatus = ADDRESS_EMPTY;
  std::uint32_t FIPv4 = 0;
  QString FText;
};
