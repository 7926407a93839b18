// The median of a list of numbers, as the heat-up tracking and the planner take it.
#pragma once

#include <QVector>
#include <algorithm>
#include <cmath>

// The middle value of `values` (the mean of the two middle ones for an even count); NaN for an
// empty list, which callers that count on a list check or answer for themselves. An infinite
// value counts as larger than every other: with one of the two middle ones infinite, the median
// is infinite too.
inline double Median(QVector<double> values) {
  if (values.isEmpty()) return NAN;
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
