#pragma once
// One giftable decoration in the gift list: picture, name, description,
// cash price, sale price and the charm it brings. Tapping the picture opens
// the send panel for it and bounces the picture.

#include <string>

#include "View/Dlg/ConGift/TKConGiftItemBase.h"

namespace TillKeep {

class TKConGiftItem : public TKConGiftItemBase {
 public:
  static constexpr int kBounceTag = 100010;

  static TKConGiftItem* create();
  bool init() override;
  void drawCell(int index) override;
  void onImageBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void update();
  void onUpdateLayer(engine2d::CCLayer* layer, std::string itemId);

  const std::string& getItemId() const { return m_itemId; }
  void setItemId(const std::string& itemId) { m_itemId = itemId; }
  int getIndex() const { return m_index; }
  engine2d::CCLayer* getItemLayer() const { return m_itemLayer1; }

 private:
  std::string m_itemId;
  int m_index = 0;
};

}  // namespace TillKeep
