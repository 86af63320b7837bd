#pragma once
// The event board's page of a player's own reward tiers, for three events:
// "fbInvite" (friends who accepted an invitation), "trainOrder" (the
// player's count in the train-order event) and "contributeActivity" (event
// items the player contributed). Five tiers with their rewards, a progress
// bar with a star at its tip, a claim button per reached tier, an invite
// button (invitation) or a panel that contributes a chosen number of event
// items (contribution).
//
// Every value comes from TKGlobalActivityController. A claim or a
// contribution shows its effect at once (TierCommand keeps what undoes it
// and takes the server's figures from the reply).

#include <map>
#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class FBInviteActivityLayer : public GameUIFactory {
 public:
  static constexpr int kTiers = 5;
  /// The progress timer's tag in progressLayer.
  static constexpr int kBarTag = 888;
  /// The hold direction while minus / plus is held (0: none).
  static constexpr int kHoldMinus = 101;
  static constexpr int kHoldPlus = 102;
  /// Seconds between two steps while a count button is held.
  static constexpr float kRepeatSeconds = 0.1f;
  /// The page x of the bar's tip when the bar is full.
  static constexpr double kBarEndX = 661.8;

  static FBInviteActivityLayer* create();
  ~FBInviteActivityLayer() override;
  bool init() override;

  /// Shows the page inside `layer` for the kind text `kind` ("fbInvite",
  /// "trainOrder" or "contributeActivity").
  void newFBInviteActivity(engine2d::CCLayer* layer, std::string kind);

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onClose() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Refreshes time left, tiers and bar; only `kind` == "fbInvite" matters.
  void showDetail(std::string kind);
  /// Credits `rewardText` ("item:count") to the player and flies its icon
  /// from page point `at` to the HUD.
  void rewardAction(std::string rewardText, engine2d::CCPoint at);
  /// The end of an icon's flight: removes it (its tag is `data`) from the
  /// loot container.
  void rewardBack(engine2d::CCNode* node, void* data);
  /// Clamps the chosen count and sets the count and contribute buttons.
  void onGameTickUpdate();
  /// One step of a held count button.
  void ontimeTick(float dt);

  void onRewadClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onParticipateBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onMinusBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onPlusBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onMinusBtnDown(engine2d::CCObject* sender, unsigned int controlEvent);
  void onPlusBtnDown(engine2d::CCObject* sender, unsigned int controlEvent);
  void onContributeBtn(engine2d::CCObject* sender, unsigned int controlEvent);

  /// A refused contribution of `count` items: the held count gets them back
  /// and the panel and tiers are drawn again.
  void contributionRefused(int count);
  /// The held count the server reports after a contribution.
  void setHeldCount(int count);
  /// Draws the page again when it is still shown.
  void redraw();

  const std::string& getKind() const { return m_kind; }
  const std::string& getRewardList() const { return m_rewardList; }
  const std::string& getThresholdList() const { return m_thresholdList; }
  int getHeldCount() const { return m_heldCount; }
  int getHoldDirection() const { return m_holdDirection; }
  int getChosenCount() const { return m_chosenCount; }
  void setChosenCount(int count) { m_chosenCount = count; }
  bool isRepeating() const { return m_repeating; }
  /// The progress timer, or null before initialize.
  engine2d::CCProgressTimer* getBar() const;
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

  /// The icon frame of a reward text for a tier whose count is `count`:
  /// cash and coins of 11 or more show the bigger pile.
  static std::string iconFor(const std::string& rewardText, int count);

 private:
  FBInviteActivityLayer() = default;
  void step();
  void startRepeat(int direction);
  void stopRepeat();
  void drawBar(int progress, int top);
  int progressOf() const;

  std::string m_kind;
  std::string m_rewardList;
  std::string m_thresholdList;
  int m_heldCount = 0;
  int m_holdDirection = 0;
  int m_chosenCount = 0;
  bool m_repeating = false;

  // Tier index -> member, filled by initialize (not retained: the members
  // below hold the references).
  std::map<int, engine2d::CCLabelTTF*> m_numMap;
  std::map<int, engine2d::CCLabelTTF*> m_keyMap;
  std::map<int, engine2d::CCSprite*> m_rewardMap;
  std::map<int, engine2d::CCSprite*> m_noRewardMap;
  std::map<int, engine2d::CCSprite*> m_claimedMap;
  std::map<int, engine2d::extension::CCControlButton*> m_buttonMap;
  float m_iconScale[kTiers] = {1, 1, 1, 1, 1};

  engine2d::CCLabelTTF* m_detailTF = nullptr;
  engine2d::CCLabelTTF* m_leftTimeTF = nullptr;
  engine2d::CCLabelTTF* m_successCount = nullptr;
  engine2d::CCLabelTTF* m_participateTTF = nullptr;
  engine2d::CCLabelTTF* sNumTF[kTiers] = {};
  engine2d::CCLabelTTF* sKeyTF[kTiers] = {};
  engine2d::CCSprite* sReward[kTiers] = {};
  engine2d::CCSprite* noRwdImg[kTiers] = {};
  engine2d::CCSprite* rewardImg[kTiers] = {};
  engine2d::extension::CCControlButton* sRewardBtn[kTiers] = {};
  engine2d::extension::CCControlButton* m_participateBtn = nullptr;
  engine2d::CCSprite* guideStar = nullptr;
  engine2d::CCSprite* guidePro = nullptr;
  engine2d::CCSprite* progressCurrent = nullptr;
  engine2d::CCLayer* progressLayer = nullptr;
  engine2d::CCSprite* m_activityImg = nullptr;
  engine2d::CCSprite* m_globalImg = nullptr;
  engine2d::CCLayer* m_contributeLayer = nullptr;
  engine2d::CCSprite* m_activityItemImg = nullptr;
  engine2d::CCLabelTTF* m_contributeTTF = nullptr;
  engine2d::extension::CCControlButton* m_minusBtn = nullptr;
  engine2d::extension::CCControlButton* m_plusBtn = nullptr;
  engine2d::extension::CCControlButton* m_contributeBtn = nullptr;
  engine2d::CCSprite* m_leftTimeImg = nullptr;
  engine2d::CCLabelTTF* m_activityItemCount = nullptr;
};

}  // namespace TillKeep
