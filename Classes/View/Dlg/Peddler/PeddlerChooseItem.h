#pragma once
// A row of the peddler's wish chooser: two items, each a picture with the
// player's stock under it; a touch shows the item's tip, its release picks
// the item (a touch dragged up or down to scroll picks nothing).

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class PeddlerChooseItem : public TKCellBase {
 public:
  static constexpr int kPictureTag = 300;

  static PeddlerChooseItem* create();
  ~PeddlerChooseItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int index) override;
  void onCellHighlight(int index) override;

  void onItemClick1(engine2d::CCObject* sender, unsigned int event);
  void onItemClick2(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* getNum(int i) const { return i == 0 ? m_num0 : m_num1; }
  engine2d::extension::CCControlButton* getItemBtn(int i) const {
    return i == 0 ? m_item1Btn : m_item2Btn;
  }

 private:
  void onItem(int entry, engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* m_num0 = nullptr;
  engine2d::CCLabelTTF* m_num1 = nullptr;
  engine2d::extension::CCControlButton* m_item1Btn = nullptr;
  engine2d::extension::CCControlButton* m_item2Btn = nullptr;
  engine2d::CCArray* m_curList = nullptr;  // retained: the chooser may rebuild its rows
};

}  // namespace TillKeep
