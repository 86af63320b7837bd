/*
 * Splits an order text into key/value entries, each value also read as an integer clamped to the
 * int range, and checks whether a key is a plain digit item id.
 */
#include "Util/TKOrderText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace TillKeep {

namespace {
// The integer of `text`; 0 for none, clamped to the int range.
int amountOf(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // strtoll parsed nothing, as for "coin:" or "coin:abc", so the amount is 0.
  if (end == text.c_str()) return 0;
  // An overflowing strtoll result is clamped too: "99999999999" gives INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
}  // namespace

std::vector<TKOrderText::Entry> TKOrderText::parse(const std::string& text) {
  std::vector<Entry> out;
  size_t start = 0;
  // The bound is <= so that the piece after the last comma is read. "a:1," yields "a:1" and then
  // an empty piece, which is skipped.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string entry = text.substr(start, comma - start);
    const size_t colon = entry.find(':');
    // colon > 0 skips entries with an empty key, such as ":5".
    if (colon != std::string::npos && colon > 0) {
      Entry e;
      e.key = entry.substr(0, colon);
      e.value = entry.substr(colon + 1);
      e.amount = amountOf(e.value);
      out.push_back(e);
    }
    start = comma + 1;
  }
  return out;
}

bool TKOrderText::isItemId(const std::string& id) {
  // At most 11 digits, and "0" passes.
  return !id.empty() && id.size() < 12 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace TillKeep
