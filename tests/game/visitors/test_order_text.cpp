// Order texts of the server's order records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/TKOrderText.h"

using TillKeep::TKOrderText;

namespace {

// Joins each parsed entry as "[key|value|amount]" so a case compares as one string, e.g.
// "coin:30,exp:4" gives "[coin|30|30][exp|4|4]".
std::string flat(const std::string& text) {
  std::string out;
  for (const TKOrderText::Entry& e : TKOrderText::parse(text)) {
    out += "[" + e.key + "|" + e.value + "|" + std::to_string(e.amount) + "]";
  }
  return out;
}

// An empty key drops the entry, the value splits at the first colon only, and the amount reads
// leading digits, clamping at 2147483647.
TEST(OrderText, EntriesInOrderAndBrokenOnesSkipped) {
  const struct {
    const char* text;
    const char* entries;
  } cases[] = {
      {"100003:2", "[100003|2|2]"},
      {"coin:30,exp:4", "[coin|30|30][exp|4|4]"},
      {"", ""},
      {",,", ""},
      {":5,coin", ""},
      {"coin:", "[coin||0]"},
      {"a:b:c", "[a|b:c|0]"},
      {"coin:-7", "[coin|-7|-7]"},
      {"coin:99999999999999999999", "[coin|99999999999999999999|2147483647]"},
      {"coin:12abc", "[coin|12abc|12]"},
  };
  for (const auto& c : cases) EXPECT_EQ(flat(c.text), c.entries) << c.text;
}

// Eleven digits still pass, twelve fail; any non-digit, even a space or a dot, fails.
TEST(OrderText, ItemIdsAreDigitsOnly) {
  for (const char* good : {"100003", "1", "12345678901"}) EXPECT_TRUE(TKOrderText::isItemId(good));
  for (const char* bad : {"", "../x", "100003.png", "coin", "123456789012", "12 3"}) {
    EXPECT_FALSE(TKOrderText::isItemId(bad)) << bad;
  }
}

}  // namespace
