#pragma once
// The daily-deal entry of the newspaper: entry "0" of the list when it
// carries a time left. Its id is the goods' catalogue id plus 100 times the
// number of goods; it sells the batch for cash ("BuyItemCommand") while the
// newspaper has purchases of it left. The labels are the entry's data at
// purchase time (count from "cnt_txt", price from "discount_price").

#include <string>

#include "View/Dlg/Newspaper/NewspaperEntry.h"

namespace TillKeep {

class TKNetResult;

class TKDailyDealItem : public NewspaperEntry {
 public:
  static constexpr int kSlotTag = 2506;

  static TKDailyDealItem* create();
  static TKDailyDealItem* newDailyDealItem(engine2d::CCNode* slot);
  ~TKDailyDealItem() override;

  /// Fills the entry from list entry "0".
  void setDailyDeal(engine2d::CCDictionary* entry);
  /// Shows `seconds` as the time left.
  void updateTime(int seconds);
  /// "<days>D<hours + 1>H"; "0D0H" when the seconds are whole days.
  static std::string formatDayHour(int seconds);
  /// The number of goods a deal id carries ((id / 100) mod 10).
  static int dealCount(int dealId) { return dealId / 100 % 10; }
  /// The goods' catalogue id of a deal id.
  static int dealGoods(int dealId) { return dealId - 100 * dealCount(dealId); }
  /// The price before the reduction (a fifth off).
  static int oldPrice(int price) { return static_cast<int>(price / 0.8); }

  void onCellClick(engine2d::CCObject* sender, unsigned int event) override;
  /// OK of the purchase confirmation: storage and cash checks, then the purchase.
  void okBuyGoods();
  /// Sends the purchase and shows its effect at once.
  void _onConfirmCashLayer();
  /// The purchase's answer: the newspaper's purchases left from the reply.
  void retBuy(engine2d::CCObject* result);

  int getDealId() const { return m_dealId; }
  engine2d::CCLabelTTF* getLabel(const std::string& member) const;

 protected:
  bool bindMember(const std::string& name, engine2d::CCNode* node) override;

 private:
  int m_dealId = 0;
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_info1 = nullptr;
  engine2d::CCLabelTTF* m_cnt = nullptr;
  engine2d::CCLabelTTF* m_info3 = nullptr;
  engine2d::CCLabelTTF* m_time = nullptr;
  engine2d::CCSprite* m_image = nullptr;
  engine2d::CCLabelTTF* m_oldPrice = nullptr;
  engine2d::CCLabelTTF* m_discountPrice = nullptr;
};

}  // namespace TillKeep
