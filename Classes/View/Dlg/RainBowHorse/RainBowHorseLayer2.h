#pragma once
// Asking one player by game user id for the windmill's help: the help
// reward (two axes, two saws), a field for the id (digits only, at most ten,
// never the player's own) and an OK button sending "BigPinwheel" "help". A
// granted help flies the reward from the windmill and leads on to the
// windmill's next dialog; codes 2 and 3 only tell why not.

#include <string>

#include "extensions.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class RainBowHorseLayer2 : public GameUIFactory,
                           public engine2d::extension::CCEditBoxDelegate {
 public:
  static RainBowHorseLayer2* shared();
  static bool hasShared();
  virtual TKPopup* getPopup() { return this; }

  RainBowHorseLayer2();
  ~RainBowHorseLayer2() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  /// The keyboard's return: OK is enabled for an id of digits only.
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;
  virtual TKIsoEntity* getBuilding() { return m_building; }
  /// Retains the new windmill, releases the old one.
  virtual void setBuilding(TKIsoEntity* building);
  virtual int getType() { return m_type; }
  virtual void setType(int type) { m_type = type; }

  void onCloseBtn(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onokBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  /// The help's reply: code 3 "Received", 2 "rainbowHorseAct8", 0 granted.
  void sucCallBack(engine2d::CCObject* result);
  /// End of one reward's flight.
  void rewardBack(engine2d::CCNode* node, void* reward);

  /// An id the field accepts: one to ten decimal digits.
  static bool isGameId(const std::string& text);

  engine2d::extension::CCEditBox* getEditBox() const { return m_editBox; }
  engine2d::extension::CCControlButton* getOkBtn() const { return m_okBtn; }
  engine2d::CCLabelTTF* getRewardLabel(int i) const { return i == 0 ? m_rewardTTF0 : m_rewardTTF1; }
  engine2d::CCDictionary* getRewards() const { return m_rewards; }

 private:
  void initRewardLayer();
  void say(const char* key, const engine2d::ccColor3B& colour);

  static RainBowHorseLayer2* s_instance;
  TKIsoEntity* m_building = nullptr;
  int m_type = 0;
  engine2d::CCDictionary* m_rewards = nullptr;
  engine2d::extension::CCEditBox* m_editBox = nullptr;
  engine2d::CCLabelTTF* m_infoTTF = nullptr;
  engine2d::CCLabelTTF* m_okTTF = nullptr;
  engine2d::CCLabelTTF* m_rewardTTF0 = nullptr;
  engine2d::CCLabelTTF* m_rewardTTF1 = nullptr;
  engine2d::CCSprite* rewardSp0 = nullptr;
  engine2d::CCSprite* rewardSp1 = nullptr;
  engine2d::CCLayer* m_searchLayer = nullptr;
  engine2d::extension::CCControlButton* m_okBtn = nullptr;
};

}  // namespace TillKeep
