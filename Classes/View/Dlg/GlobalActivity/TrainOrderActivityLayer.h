#pragma once
// The event board's page of the all-players side of the train-order and
// contribution events: the goal, the all-players total as ten digits, a
// rising bar with four milestone stars, the time left, the reward every
// player gets at the goal, the top contributors, and one claim button that
// takes the all-players and the rank reward when they are due.
//
// Asks for a new ranking when the held one is older than 30 minutes and
// redraws on "MGlobalRankListSuccess".

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class ContributorCell;
template <class T>
class TKTableViewExt;

class TrainOrderActivityLayer : public GameUIFactory {
 public:
  /// The progress timer's tag in progressLayer.
  static constexpr int kBarTag = 999;
  /// A ranking at most this old is not asked for again.
  static constexpr int kRankFreshSeconds = 1800;

  static TrainOrderActivityLayer* create();
  ~TrainOrderActivityLayer() override;
  bool init() override;

  /// Shows the page inside `layer` for the activity kind `kind`
  /// ("trainOrder" or "contributeActivity").
  void newTrainOrderActivity(engine2d::CCLayer* layer, std::string kind);

  void onEnter() override;
  void onExit() override;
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

  /// Redraws everything from the global activity state.
  void loadData(engine2d::CCObject* object);
  /// Writes `n` into the ten digit labels (m_total1 the units).
  void setNowNum(int n);
  void renderContributorCell();
  void onRewardBtn(engine2d::CCObject* sender, unsigned int controlEvent);

  const std::string& getKind() const { return m_kind; }
  const std::string& getRewardNum() const { return m_rewardNum; }
  TKTableViewExt<ContributorCell>* getContributorList() const { return m_list; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

 private:
  TrainOrderActivityLayer() = default;

  std::string m_kind;
  std::string m_rewardNum;
  TKTableViewExt<ContributorCell>* m_list = nullptr;  // retained

  engine2d::extension::CCControlButton* enabledTouchbtn = nullptr;
  engine2d::CCLabelTTF* m_totalNumTTF = nullptr;
  engine2d::CCLabelTTF* m_leftTimeTTF = nullptr;
  engine2d::CCLabelTTF* m_topContributorsTTF = nullptr;
  engine2d::CCLabelTTF* m_rewardNumTTF = nullptr;
  engine2d::CCSprite* m_rewardIcon = nullptr;  // the all-players reward's item
  engine2d::CCLabelTTF* m_total[10] = {};
  engine2d::CCSprite* m_proStar[5] = {};
  engine2d::CCSprite* guideStar = nullptr;
  engine2d::CCSprite* guidePro = nullptr;
  engine2d::CCLayer* progressLayer = nullptr;
  engine2d::CCSprite* m_activityImg = nullptr;
  engine2d::CCLayer* m_contributorLayer = nullptr;
  engine2d::extension::CCControlButton* m_rewardBtn = nullptr;
};

}  // namespace TillKeep
