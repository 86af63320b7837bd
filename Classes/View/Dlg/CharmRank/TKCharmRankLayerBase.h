/*
 * Declares the abstract base of the charm-rank popup. It holds protected raw pointers to every
 * node the layout can assign, all null until the loader fills them, and offers read-only getters
 * for other code. The four pure virtual click handlers make the class abstract, so only a derived
 * dialog that implements them can be created. The derived class also sets m_headImgNode itself.
 * Because a layout may omit nodes, any field can remain null, and users must check before use.
 */
#pragma once
// The layout bindings of the charm-ranking dialog ("charmRankDlg.ccbi"): the
// tabs, the list and help layers, the own-rank panel, the champion line,
// the days left and the reward table, with the four button handlers.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

// A forward declaration is enough because only a pointer is held; the .cpp includes the full
// header for the release.
class TKHeadImgNode;

// The four override declarations below answer TKPopup's layout-loading callbacks.
class TKCharmRankLayerBase : public TKPopup {
 public:
  // Every field starts null through its default initializer, so the destructor can release them
  // all unconditionally.
  TKCharmRankLayerBase() = default;
  ~TKCharmRankLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  // Resolved through onResolveCCBCCControlSelector and implemented by the derived dialog.
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onTabBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onHelpBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onReciveBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // Getters return null until the layout is loaded, or when the layout lacks the node.
  engine2d::CCLabelTTF* getCharmTitleTxt() const { return m_charmTitleTxt; }
  engine2d::extension::CCControlButton* getCloseBtn() const { return m_closeBtn; }
  engine2d::extension::CCControlButton* getTabBtn1() const { return m_tabBtn1; }
  engine2d::extension::CCControlButton* getTabBtn2() const { return m_tabBtn2; }
  engine2d::extension::CCControlButton* getTabBtn3() const { return m_tabBtn3; }
  engine2d::CCLayer* getItemLayer() const { return m_itemLayer; }
  engine2d::CCLayer* getTeachLayer() const { return teachLayer; }
  engine2d::CCLayer* getSelfSprite() const { return m_selfSprite; }
  engine2d::extension::CCControlButton* getHelpBtn() const { return m_helpBtn; }
  engine2d::extension::CCControlButton* getOnHelpBtn2() const { return onHelpBtn2; }
  engine2d::extension::CCControlButton* getReciveBtn() const { return m_reciveBtn; }
  engine2d::CCLabelTTF* getRankTxt() const { return m_rankTxt; }
  engine2d::CCLabelTTF* getWeekTxt() const { return m_weekTxt; }
  engine2d::CCLabelTTF* getLevelTxt() const { return m_levelTxt; }
  engine2d::CCLabelTTF* getNameTxt() const { return m_nameTxt; }
  engine2d::CCLabelTTF* getCharmTxt() const { return m_charmTxt; }
  engine2d::CCLabelTTF* getRankHintTxt() const { return m_rankHintTxt; }
  engine2d::CCLabelTTF* getRewardTimeTxt() const { return m_RewardTimeTxt; }
  engine2d::CCSprite* getPPortraitImage() const { return m_pPortraitImage; }
  engine2d::CCSprite* getLifeFriendbg() const { return lifeFriendbg; }
  engine2d::CCLabelTTF* getReward_Txt1() const { return m_reward_Txt1; }
  engine2d::CCLabelTTF* getReward_Txt2() const { return m_reward_Txt2; }
  engine2d::CCLabelTTF* getReward_Txt3() const { return m_reward_Txt3; }
  engine2d::CCLabelTTF* getReward_Txt4() const { return m_reward_Txt4; }
  engine2d::CCLabelTTF* getReward_Txt5() const { return m_reward_Txt5; }
  engine2d::CCLabelTTF* getReward_Txt6() const { return m_reward_Txt6; }
  engine2d::CCLabelTTF* getRewardText() const { return m_rewardText; }
  engine2d::CCLabelTTF* getReward_num1() const { return m_reward_num1; }
  engine2d::CCLabelTTF* getReward_num2() const { return m_reward_num2; }
  engine2d::CCLabelTTF* getReward_num3() const { return m_reward_num3; }
  engine2d::CCLabelTTF* getReward_num4() const { return m_reward_num4; }
  engine2d::CCLabelTTF* getReward_num5() const { return m_reward_num5; }
  engine2d::CCLabelTTF* getReward_num6() const { return m_reward_num6; }
  engine2d::CCLabelTTF* getReward_num12() const { return m_reward_num12; }
  engine2d::CCSprite* getExtralSprite() const { return m_extralSprite; }
  TKHeadImgNode* getHeadImgNode() const { return m_headImgNode; }

 protected:
  // Layout-bound nodes, assigned in onAssignCCBMemberVariable under names equal to the field names
  // and released in the destructor.
  engine2d::CCLabelTTF* m_charmTitleTxt = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn1 = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn2 = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn3 = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCLayer* teachLayer = nullptr;
  engine2d::CCLayer* m_selfSprite = nullptr;
  engine2d::extension::CCControlButton* m_helpBtn = nullptr;
  // A button field named onHelpBtn2, bound under that same name; the derived dialog gives it touch
  // priority -1 like m_helpBtn.
  engine2d::extension::CCControlButton* onHelpBtn2 = nullptr;
  // The derived dialog shows, hides, enables and disables this button according to the award
  // state.
  engine2d::extension::CCControlButton* m_reciveBtn = nullptr;
  engine2d::CCLabelTTF* m_rankTxt = nullptr;
  engine2d::CCLabelTTF* m_weekTxt = nullptr;
  engine2d::CCLabelTTF* m_levelTxt = nullptr;
  engine2d::CCLabelTTF* m_nameTxt = nullptr;
  engine2d::CCLabelTTF* m_charmTxt = nullptr;
  engine2d::CCLabelTTF* m_rankHintTxt = nullptr;
  engine2d::CCLabelTTF* m_RewardTimeTxt = nullptr;
  engine2d::CCSprite* m_pPortraitImage = nullptr;
  engine2d::CCSprite* lifeFriendbg = nullptr;
  engine2d::CCLabelTTF* m_reward_Txt1 = nullptr;
  engine2d::CCLabelTTF* m_reward_Txt2 = nullptr;
  engine2d::CCLabelTTF* m_reward_Txt3 = nullptr;
  engine2d::CCLabelTTF* m_reward_Txt4 = nullptr;
  engine2d::CCLabelTTF* m_reward_Txt5 = nullptr;
  engine2d::CCLabelTTF* m_reward_Txt6 = nullptr;
  engine2d::CCLabelTTF* m_rewardText = nullptr;
  // One count label per reward tier, with m_reward_num12 as the first tier's second count.
  engine2d::CCLabelTTF* m_reward_num1 = nullptr;
  engine2d::CCLabelTTF* m_reward_num2 = nullptr;
  engine2d::CCLabelTTF* m_reward_num3 = nullptr;
  engine2d::CCLabelTTF* m_reward_num4 = nullptr;
  engine2d::CCLabelTTF* m_reward_num5 = nullptr;
  engine2d::CCLabelTTF* m_reward_num6 = nullptr;
  engine2d::CCLabelTTF* m_reward_num12 = nullptr;
  // Picture for the first tier's second reward entry.
  engine2d::CCSprite* m_extralSprite = nullptr;
  // Not filled by the layout. The derived dialog creates and retains it, and the destructor
  // releases it with the bound nodes.
  TKHeadImgNode* m_headImgNode = nullptr;
};

}  // namespace TillKeep
