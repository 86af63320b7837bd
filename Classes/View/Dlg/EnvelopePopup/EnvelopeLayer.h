#pragma once
// The gift building's envelope: the god reward the server sent to the
// player (a titled message with one item), flown to the HUD from the gift
// building and claimed with "reward/GetRewardCmd"; an optional story is
// published. A claim the server refuses is undone: the reward waits again
// and what was credited goes out again; a granted claim's figures are taken.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class EnvelopeLayer : public GameUIFactory {
 public:
  static EnvelopeLayer* shared();
  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }

  EnvelopeLayer();
  ~EnvelopeLayer() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void initialize() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The gift building the envelope was opened from (retained).
  virtual void setBuilding(TKIsoEntity* building);
  TKIsoEntity* getBuilding() const { return m_building; }
  /// Sends "reward/GetRewardCmd" {"reward_key": key}.
  virtual void sendGetRewardCmd(std::string key);

  void onGetRewardBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);

  /// The flight of a god reward {"reward" "id:count"} by the item's row:
  /// {purse key: count} for a purse row ("Account", named "currency" in this
  /// game's configuration: cash "points", coins "coin", experience "exp"), {"decoration": {id: count}} for a decoration,
  /// {"packageReward": {id: count}} for any other item; null when the
  /// reward is not "id:count" or the item is unknown.
  static engine2d::CCDictionary* flightFor(engine2d::CCDictionary* god);

  engine2d::CCSprite* getGem() const { return gem; }
  engine2d::CCLabelTTF* getLabelTitle() const { return LabelTitle; }
  engine2d::CCLabelTTF* getLabelContent() const { return LabelContent; }
  engine2d::CCLabelTTF* getLabelGemNum() const { return LabelGemNum; }
  engine2d::CCLabelTTF* getLabelBtnTip() const { return LabelBtnTip; }

 private:
  void rewardBack(engine2d::CCNode* node, void* data);
  void onClaimAnswered(engine2d::CCObject* result);
  void onClaimRefused(engine2d::CCObject* result);

  TKIsoEntity* m_building = nullptr;
  engine2d::CCSprite* gem = nullptr;
  engine2d::CCLabelTTF* LabelTitle = nullptr;
  engine2d::CCLabelTTF* LabelContent = nullptr;
  engine2d::CCLabelTTF* LabelGemNum = nullptr;
  engine2d::CCLabelTTF* LabelRegard = nullptr;
  engine2d::CCLabelTTF* LabelGameTeam = nullptr;
  engine2d::CCLabelTTF* LabelBtnTip = nullptr;
  engine2d::extension::CCControlButton* BtnGetReward = nullptr;
  // The claim under way: the god reward (put back on a refusal), its
  // flight, whether the flight credited it and whether it was refused.
  engine2d::CCDictionary* m_claimed = nullptr;
  engine2d::CCDictionary* m_flight = nullptr;
  bool m_credited = false;
  bool m_refused = false;
};

}  // namespace TillKeep
