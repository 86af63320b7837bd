#pragma once
// One VIP card offered for sale.

#include "engine2d.h"

namespace TillKeep {

class TKVipCardData : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKVipCardData);
  virtual bool init() { return true; }

  int cardId = 0;
  int cardValue = 0;  // shown in the card's title
  int cashPrice = 0;  // what a purchase costs
  int listPrice = 0;  // reference price shown beside a lower cash price
  int cardExtra = 0;
  int buyLimit = 0;   // purchases allowed; 0 for no limit shown
  int priceTier = 0;  // real-money price tier; 0 for none

 protected:
  TKVipCardData() = default;
};

}  // namespace TillKeep
