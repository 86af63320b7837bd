#pragma once
// A sale entry of the newspaper: one offer of another player's market stall
// (goods picture and name, count, price, the seller's name, picture and
// charm, the market's price tip). A tap takes the player to the seller's
// farm, where the seller's stall opens.

#include "View/Dlg/Newspaper/NewspaperEntry.h"

namespace TillKeep {

class TKHeadImgNode;

class TKNewspaperItem : public NewspaperEntry {
 public:
  static constexpr int kSlotTag = 2406;

  static TKNewspaperItem* create();
  /// A sale entry loaded into `slot` under its tag.
  static TKNewspaperItem* newNewspaperItem(engine2d::CCNode* slot);
  ~TKNewspaperItem() override;

  /// Fills `view` from one newspaper list entry; an entry whose item is not
  /// in the catalogue marks the view empty and changes nothing else.
  void setNewspaperItem(engine2d::CCDictionary* entry, TKNewspaperItem* view);
  void onCellClick(engine2d::CCObject* sender, unsigned int event) override;

  int getSellerId() const { return m_sellerId; }
  /// False while the entry is marked empty (its tap does nothing).
  bool isFilled() const { return m_filled; }

  engine2d::CCLabelTTF* getCoin() const { return m_coin; }
  engine2d::CCLabelTTF* getCount() const { return m_count; }
  engine2d::CCLabelTTF* getName() const { return m_name; }
  engine2d::CCLabelTTF* getItemName() const { return m_itemName; }
  engine2d::CCLabelTTF* getCharm() const { return m_charm; }

 protected:
  bool bindMember(const std::string& name, engine2d::CCNode* node) override;

 private:
  int m_sellerId = 0;
  bool m_filled = false;
  TKHeadImgNode* m_headLoader = nullptr;
  engine2d::CCLabelTTF* m_coin = nullptr;
  engine2d::CCLabelTTF* m_count = nullptr;
  engine2d::CCLabelTTF* m_name = nullptr;
  engine2d::CCLabelTTF* m_itemName = nullptr;
  engine2d::CCSprite* m_itemImage = nullptr;
  engine2d::CCSprite* m_discountTipSp = nullptr;
  engine2d::CCSprite* m_friendImg1 = nullptr;
  engine2d::CCLabelTTF* m_charm = nullptr;
};

}  // namespace TillKeep
