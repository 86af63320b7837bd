#pragma once
// One row of the achievements dialog: the achievement's name, the task of
// its current stage, that stage's rewards, three stage medals, a bar
// towards the current threshold and the collect button.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKAchievementDefault;
class TKUserAchievement;

class TKAchievementCell : public TKCellBase {
 public:
  static TKAchievementCell* create();
  TKAchievementCell();
  ~TKAchievementCell() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int row) override;
  using TKCellBase::update;
  void update(int row);
  void onRewardBtn(engine2d::CCObject* sender, unsigned int controlEvent);

  /// Shows `record` (with its row) directly; the dialog's rows go through
  /// update().
  void show(TKUserAchievement* record);

  bool hasGetRewardByIndex(int stage);
  bool hasGetAllReward();
  bool canGetReward();
  int getCurrentRewardIndex();
  int getCurrentScoreTotal();
  int getNextStage();
  engine2d::CCString* getActionText(std::string actionType, int amount);
  /// The reward sets of the row (null: the shown one) as "key" -> "value"
  /// dictionaries, one per set.
  engine2d::CCArray* getRewardItem(TKAchievementDefault* row);
  std::string getRewardByType(std::string key);
  void addMetalPicByIdx(int stage);

  int getValue() const { return m_nValue; }
  engine2d::CCNode* getMember(const std::string& name) const;

 private:
  int threshold(int stage) const;
  int stageCount() const;
  int collectedCount() const;

  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* expTF = nullptr;
  engine2d::CCLabelTTF* pointsTF = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLayer* progressLayer = nullptr;
  engine2d::extension::CCControlButton* rewardBtn = nullptr;
  engine2d::CCLayer* archLayer[3] = {};
  engine2d::CCSprite* m_expImg = nullptr;
  engine2d::CCSprite* m_pointImg = nullptr;

  engine2d::CCArray* m_pMedalLayers = nullptr;
  TKUserAchievement* m_pAchievement = nullptr;
  TKAchievementDefault* m_pRow = nullptr;
  int m_nValue = 0;
};

}  // namespace TillKeep
