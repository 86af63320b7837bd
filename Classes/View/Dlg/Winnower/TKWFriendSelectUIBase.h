/*
 * A popup base whose layout loader calls the resolver hooks below to attach named nodes and
 * handlers to this object. The accept, close and help actions are pure virtual, so only a subclass
 * that supplies all three can be created. The getters give read access to six of the bound nodes.
 */
#pragma once
// The binding of "winnowerFriendSelectUI.ccbi": its members (each retained
// while held) and its three button callbacks.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKWFriendSelectUIBase : public TKPopup {
 public:
  ~TKWFriendSelectUIBase() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);
  // Pure virtual: the subclass decides what each of the three layout buttons does.
  virtual void onAcceptBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onHelpBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // Returns m_acceptAllBtn; there is no member named m_acceptBtn.
  engine2d::extension::CCControlButton* getAcceptBtn() const { return m_acceptAllBtn; }
  // Returns m_infoTTF1, not m_infoTTF or m_infoTTF2.
  engine2d::CCLabelTTF* getListInfo() const { return m_infoTTF1; }
  engine2d::CCLayer* getHelpLayer() const { return m_helpLayer; }
  engine2d::CCLayer* getItemLayer() const { return m_itemLayer; }
  engine2d::CCLayer* getRewardLayer() const { return m_rewardLayer; }
  engine2d::CCLabelTTF* getTitle() const { return m_titleTTF; }

 protected:
  // Unlike the others, this member has no m_ prefix, so any binding by name has to use "closebtn"
  // exactly.
  engine2d::extension::CCControlButton* closebtn = nullptr;
  engine2d::extension::CCControlButton* m_acceptAllBtn = nullptr;
  engine2d::extension::CCControlButton* m_helpBtn = nullptr;
  engine2d::CCLabelTTF* m_btnTTF = nullptr;
  engine2d::CCLabelTTF* m_infoTTF = nullptr;
  engine2d::CCLabelTTF* m_infoTTF1 = nullptr;
  engine2d::CCLabelTTF* m_infoTTF2 = nullptr;
  engine2d::CCLabelTTF* m_rewardTTF0 = nullptr;
  engine2d::CCLabelTTF* m_rewardTTF1 = nullptr;
  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLayer* m_helpLayer = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCLayer* m_rewardLayer = nullptr;
};

}  // namespace TillKeep
