#pragma once
// A candidate row of the gear-request picker: portrait and frame, name, the
// mark of the friend's kind (tag 3 life friend, 4 second-tab friend) and the
// button that chooses it within the daily limit.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKHeadImgNode;
class TKPlayer;

class TKAllFriendSelectItem : public TKCellBase {
 public:
  static TKAllFriendSelectItem* create();
  TKAllFriendSelectItem();
  ~TKAllFriendSelectItem() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int row) override;
  using TKCellBase::update;
  void update(int row);

  void onSelectBtnClick(engine2d::CCObject* sender, unsigned int event);

  TKPlayer* getItem() const { return m_item; }
  int getIdx() const { return m_idx; }
  engine2d::CCLabelTTF* getFriendName() const { return m_friendName; }
  engine2d::CCLayer* getSpLayer() const { return m_spLayer; }
  engine2d::extension::CCControlButton* getSelectBtn() const { return m_selectBtn; }

 private:
  engine2d::extension::CCScale9Sprite* m_bg = nullptr;
  engine2d::CCSprite* m_facebookFd = nullptr;
  engine2d::CCSprite* m_friendbg = nullptr;
  engine2d::extension::CCControlButton* m_selectBtn = nullptr;
  engine2d::CCLabelTTF* m_friendName = nullptr;
  engine2d::CCLayer* m_spLayer = nullptr;
  TKPlayer* m_item = nullptr;
  int m_idx = 0;
  TKHeadImgNode* m_headImgNode = nullptr;
};

}  // namespace TillKeep
