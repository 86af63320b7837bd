// The chest's and the ticket stall's readers of the game server's answers:
// "reward/RewardBoxCmd" "open" (the reward paid, "rewardItem" "id:count",
// and the cash taken, "cost") and "BuyItemCommand" (the cash taken, "cost"
// as a number or as {"points", "coin"}). Any reply text, turned into
// dictionaries by the reply converter, is read as the game reads it: a
// reward read must be an item id of digits and a count of at least 1, a
// cost a whole number of at least 0.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "View/Dlg/Chest/TKChestOpening.h"
#include "View/Dlg/Ticket/TKTicketLayer.h"
#include "engine2d.h"

using engine2d::CCDictionary;

namespace {

bool digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void read(CCDictionary* data) {
  std::string itemId = "keep";
  int count = -7;
  int cost = -5;
  if (TillKeep::TKChestOpening::readReply(data, itemId, count, cost)) {
    if (!digits(itemId) || count < 1) __builtin_trap();
  } else if (itemId != "keep" || count != -7) {
    __builtin_trap();  // a failed read leaves the reward as it was
  }
  if (cost != -5 && cost < 0) __builtin_trap();
  int cash = -5;
  if (TillKeep::TKTicketLayer::readCost(data, cash)) {
    if (cash < 0) __builtin_trap();
  } else if (cash != -5) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}
