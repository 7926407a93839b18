/*
 * Formats a signed duration as two zero-padded fields split by 60, with the sign in front.
 */
#include "DurationText.h"

#include <cstdlib>

namespace {

QString TwoDigits(int v) {
  return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

}  // namespace

QString DurationText(int Value) {
  const QString sign = Value < 0 ? QStringLiteral("-") : QString();
  // Widening before llabs keeps INT_MIN from overflowing; -75 gives "-01:15".
  const long long magnitude = std::llabs(static_cast<long long>(Value));
  return sign + TwoDigits(static_cast<int>(magnitude / 60)) + QStringLiteral(":") +
         TwoDigits(static_cast<int>(magnitude % 60));
}
