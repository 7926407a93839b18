// The one median the heat-up tracking and the planner share.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Median.h"

TEST(Median, MiddleValueOrMeanOfTheTwoAndNaNForNone) {
  const struct {
    QVector<double> values;
    double median;
  } cases[] = {
      {{7}, 7},
      {{3, 1, 2}, 2},
      {{4, 1, 3, 2}, 2.5},
      {{5, 5, 1, 9}, 5},
      {{-2, 0.5}, -1.5 / 2},
      // A value beyond reach counts as the largest; as one of the two middle ones it makes the
      // median beyond reach too.
      {{INFINITY, 1, 2}, 2},
      {{INFINITY, 1}, INFINITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<double>(c.values.begin(), c.values.end())));
    EXPECT_EQ(Median(c.values), c.median);
  }
  EXPECT_TRUE(std::isnan(Median({})));
}
