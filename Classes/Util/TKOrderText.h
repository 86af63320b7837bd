#pragma once
// The order texts of the server's order records: "order_input" and
// "order_output" are entries of a key, a colon and a value, joined by commas
// ("100003:2", "coin:30,exp:4"). Entries without a colon or without a key are
// skipped; values are read as integers where an amount is needed.

#include <string>
#include <vector>

namespace TillKeep {

class TKOrderText {
 public:
  struct Entry {
    std::string key;
    std::string value;
    int amount = 0;  ///< the value read as an integer (0 when it is none)
  };
  /// The entries of `text`, in order.
  static std::vector<Entry> parse(const std::string& text);
  /// True for an item id that may name a picture: 1 to 11 digits.
  static bool isItemId(const std::string& id);

 private:
  TKOrderText() = delete;
};

}  // namespace TillKeep
