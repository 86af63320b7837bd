#pragma once
// One row of the sell chooser: two goods, each its picture and count.
// Holding an item shows its tip; letting go chooses it.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TradeSelectItem : public TKCellBase {
 public:
  static constexpr int kImageTag = 300;

  /// A cell with its layout ("tradeSelectItem.ccbi") loaded; null on failure.
  static TradeSelectItem* create();
  TradeSelectItem() = default;
  ~TradeSelectItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int row) override;
  void onCellHighlight(int row) override;

  void update(int row);
  void changeItem(int slot, const char* itemId, const char* countText);
  void initPicAndNumData(int slot, const char* countText, engine2d::CCSprite* image,
                         engine2d::CCLabelTTF* label);
  void onItemClick1(engine2d::CCObject* sender, unsigned int event);
  void onItemClick2(engine2d::CCObject* sender, unsigned int event);
  void showItemTip(engine2d::CCDictionary* item, engine2d::extension::CCControlButton* button,
                   unsigned int event);

  engine2d::CCArray* getRow() const { return m_row; }
  engine2d::extension::CCControlButton* getButton(int slot) const {
    return slot == 0 ? m_item1Btn : m_item2Btn;
  }

 private:
  void click(int slot, engine2d::CCObject* sender, unsigned int event);

  engine2d::CCArray* m_row = nullptr;  // retained
  engine2d::CCLabelTTF* m_num0 = nullptr;
  engine2d::CCLabelTTF* m_num1 = nullptr;
  engine2d::extension::CCControlButton* m_item1Btn = nullptr;
  engine2d::extension::CCControlButton* m_item2Btn = nullptr;
};

}  // namespace TillKeep
