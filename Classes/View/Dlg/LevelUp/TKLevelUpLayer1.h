#pragma once
// The dialog that celebrates a new level: the level number, up to three of
// the level's rewards and up to three items it unlocks, fireworks every
// half second while it shows. OK closes it and drops the singleton, so the
// next level-up builds a fresh dialog.

#include <map>
#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace engine2d::extension {
class CCControlButton;
}

namespace TillKeep {

class TKLevelDefault;

class TKLevelUpLayer1 : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2417;
  static constexpr int kFireworkActionTag = 100;

  static TKLevelUpLayer1* shared();
  /// True while the singleton exists.
  static bool hasShared() { return m_pObjManager != nullptr; }

  TKLevelUpLayer1();
  ~TKLevelUpLayer1() override;
  bool init() override { return true; }

  /// Stores the level and answers the dialog itself.
  TKLevelUpLayer1* setLevel(int level);
  int getLevel() const { return m_nLevel; }

  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void onActive() override;
  void onClose() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onOkBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onShowTipClick(engine2d::CCObject* sender, unsigned int controlEvent);
  /// The reply to the level-18 order request: the train's orders.
  void addTrainOrder(engine2d::CCObject* result);

  void initData();
  void initRewardItemsPanel();
  void populateRewardItemSp(std::string& itemId, int slot, std::string text);
  void playFireWorks();

  // Read by tests.
  engine2d::CCSprite* getRewardItem(int slot) const;
  engine2d::extension::CCControlButton* getTipButton(int slot) const;
  engine2d::CCArray* getShownRewardIds() const { return m_pShownRewardIds; }
  engine2d::CCArray* getShownUnlockIds() const { return m_pShownUnlockIds; }
  int getFireworkStep() const { return m_nFireworkStep; }
  engine2d::CCNode* getStar(int i) const;
  engine2d::CCLabelTTF* getLevelLabel() const { return m_levelExpLb; }
  engine2d::extension::CCControlButton* getOkBtn() const { return _okBtn; }

 private:
  static TKLevelUpLayer1* m_pObjManager;

  engine2d::CCLabelTTF* m_levelExpLb = nullptr;
  engine2d::CCLabelTTF* m_levelInfoLb = nullptr;
  engine2d::CCSprite* m_rewardItem[6] = {};
  engine2d::extension::CCControlButton* _okBtn = nullptr;
  engine2d::CCSprite* m_star[3] = {};
  engine2d::CCSprite* m_mask1 = nullptr;
  engine2d::CCSprite* m_mask2 = nullptr;
  engine2d::extension::CCControlButton* m_tipbtn[6] = {};

  int m_nLevel = 0;
  TKLevelDefault* m_pLevelRow = nullptr;
  engine2d::CCArray* m_pRewardList = nullptr;
  engine2d::CCArray* m_pRewardItems = nullptr;
  std::map<int, engine2d::extension::CCControlButton*> m_tipButtons;
  engine2d::CCArray* m_pShownRewardIds = nullptr;
  engine2d::CCArray* m_pShownUnlockIds = nullptr;
  int m_nFireworkStep = 0;
};

}  // namespace TillKeep
