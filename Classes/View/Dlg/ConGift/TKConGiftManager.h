#pragma once
// The charm rule of the gifts for charm: a gift of a decoration brings one
// charm for every 5 cash of its catalogue price (the sender when sending,
// the friend when accepting).

#include "engine2d.h"

namespace TillKeep {

class TKConGiftManager : public engine2d::CCNode {
 public:
  static TKConGiftManager* shared();
  bool init() override { return true; }
  /// `price` / 5, truncated toward zero.
  int calSendCharmNum(int price) const { return price / 5; }
};

}  // namespace TillKeep
