// The well's dialogs tell wish times in hours through one formatter.
#include <gtest/gtest.h>

#include <string>

#include "Model/TKWishWell.h"

using TillKeep::TKWishWell;

TEST(WellHours, SpansReadAsHoursWithAtMostTwoDecimals) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {
      {3600, "1"},      {36000, "10"},   {37800, "10.5"},  // two significant digits made "11"
      {86400, "24"},    {90000, "25"},   {3000, "0.83"},   {1800, "0.5"},
      {5400, "1.5"},    {4500, "1.25"},  {3599, "1"},      // rounds to the nearest hundredth
      {59, "0.02"},     {17, "0"},       {0, "0"},         {-60, "0"},
      {360000, "100"},  {2147483647, "596523.24"},         // no overflow at the int limit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKWishWell::hoursText(c.seconds), c.text) << c.seconds;
  }
}
