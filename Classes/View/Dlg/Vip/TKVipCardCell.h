#pragma once
// One VIP card of the card tab: price (with the price before discount when
// discounted), days, purchases left. A tap buys it for cash: at once when
// the player turned the purchase warning off, else through the warning.
// A card priced in the store shows its store price and is not sold here.

#include "View/Dlg/Vip/TKVipCardCellBase.h"

namespace TillKeep {

class TKVipCardData;

class TKVipCardCell : public TKVipCardCellBase {
 public:
  static TKVipCardCell* create();
  bool init() override;
  void drawCell(int index) override;
  void onImageBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  /// Buys the card for cash (or opens the recharge dialog or the warning).
  void _onConfirmCashLayer();
  /// Store-priced cards: the store purchase of the card (the server gives
  /// its days on the verified payment report).
  void buyWithDollar();

  int getCardIndex() const { return m_cardIndex; }

  /// The purchase both ways share: spends the price, counts the card, sends
  /// "VipCardCmd" "buyCard" (a refusal gives the cash back and uncounts the
  /// card; the answer's VIP record replaces the screen's) and floats the
  /// message of the days bought.
  static void buyCard(TKVipCardData* card, int price);

 private:
  void drawPurchasesLeft(TKVipCardData* card);

  int m_cardIndex = 0;
};

}  // namespace TillKeep
