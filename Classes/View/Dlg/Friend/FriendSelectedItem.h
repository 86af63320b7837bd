#pragma once
// A chosen row of the friend picker: the name, the mark of a life friend
// (tag 3) or a social-network friend (tag 4), and the button that takes it
// back out.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class FriendSelectedItem : public TKCellBase {
 public:
  static FriendSelectedItem* create();
  ~FriendSelectedItem() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int row) override;
  void onCellHighlight(int row) override;
  using TKCellBase::update;
  void update(int row);

  void onDeleteBtn(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCObject* getItem() const { return m_item; }
  engine2d::CCLabelTTF* getFriendName() const { return m_friendName; }
  engine2d::CCLayer* getSpLayer() const { return m_spLayer; }

 private:
  engine2d::CCLabelTTF* m_friendName = nullptr;
  engine2d::extension::CCControlButton* m_deleteBtn = nullptr;
  engine2d::CCLayer* m_spLayer = nullptr;
  engine2d::CCObject* m_item = nullptr;
  int m_idx = 0;
};

}  // namespace TillKeep
