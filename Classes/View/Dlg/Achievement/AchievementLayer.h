#pragma once
// The achievements dialog: how many stages the player has collected out of
// all, the farm score, and one row per achievement, scrolled to the first
// one whose reward can be collected. A collected stage is paid by the game
// server; the dialog applies its answer.

#include "engine2d.h"
#include "extensions.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;
class TKUserAchievement;

class TKAchievementCell;
template <class T>
class TKTableViewExt;

class AchievementLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2420;
  static constexpr float kViewWidth = 830;
  static constexpr float kViewHeight = 400;
  static constexpr float kRowHeight = 180;

  static AchievementLayer* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }
  static AchievementLayer* create();

  AchievementLayer();
  ~AchievementLayer() override;
  bool init() override { return true; }

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual TKIsoEntity* getBuilding();
  virtual void setBuilding(TKIsoEntity* building);

  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  engine2d::CCObject* getCurrentAchievement(int index);
  /// Marks stage `stageIndex` of the session's record of `achievementId`
  /// as collected.
  static void updateAchievementStatus(int achievementId, int stageIndex);
  int getCompletedAchievement();
  int getAchievementTotal();
  int getFarmScore();
  static int calculateStagesScore(int value, engine2d::CCArray* stages);
  int getRewardAchieveId();
  int getAchievementCount() const;

  void initTableView(int count);
  void renderItemList();
  void initTxt();
  void showinstate();

  /// Asks the server for stage `stage` of `achievementId`; the row's button
  /// waits until the answer.
  void requestReward(int achievementId, int stage);
  /// Marks the request as on its way; false while another one is.
  bool beginReward(int achievementId, int stage);
  bool isRewardPending() const { return m_nPendingId != 0; }
  void rewardCallBack(engine2d::CCObject* result);
  void rewardFailBack(engine2d::CCObject* result);
  /// Removes `achievementId` from the comma-joined announced list `list`
  /// (whole ids only).
  static std::string removeAnnouncedId(const std::string& list, int achievementId);

  /// The list of rows (made on first use).
  TKTableViewExt<TKAchievementCell>* getTableView() const { return m_pTableView; }
  engine2d::CCLabelTTF* getCompletedLabel() const { return completedTF; }
  engine2d::CCLabelTTF* getScoreLabel() const { return scoreTF; }
  /// Row position the list was last scrolled to (-1: not scrolled).
  int getScrolledRow() const { return m_nScrolledRow; }

 private:
  static AchievementLayer* m_pObjManager;

  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* completedTF = nullptr;
  engine2d::CCLabelTTF* scoreTF = nullptr;
  engine2d::CCLayer* a_itemLayer = nullptr;
  engine2d::CCLayer* m_achievement = nullptr;

  TKIsoEntity* m_pBuilding = nullptr;
  TKTableViewExt<TKAchievementCell>* m_pTableView = nullptr;
  engine2d::CCArray* m_pAchievements = nullptr;
  int m_nCount = 0;
  int m_nScrolledRow = -1;
  int m_nPendingId = 0;
  int m_nPendingStage = -1;
};

}  // namespace TillKeep
