#pragma once
// The reveal of an opened chest: the won reward pulses over the collect
// button in front of turning light rays. Collecting flies it to the HUD;
// what is credited is what the server paid (TKChestOpening). When the reveal
// closes, the chest disappears from the farm.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;
class TKChestOpening;

class ChestUI : public GameUIFactory {
 public:
  /// Layout-root tags of the reward's picture and count.
  static constexpr int kItemTag = 999;
  static constexpr int kCountTag = 998;

  static ChestUI* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }

  ChestUI();
  ~ChestUI() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void purgePopup() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The chest, the won reward [item id, count] (null: none) and the
  /// completion callback (chest and callback retained).
  void show(TKIsoEntity* chest, engine2d::CCArray* reward, engine2d::CCCallFuncO* done);
  /// The opening whose reward this reveal shows (retained).
  void setOpening(TKChestOpening* opening);
  TKChestOpening* getOpening() const { return m_opening; }
  /// The server named another reward: shown in place of the expected one.
  void showReward(const std::string& itemId, int count);
  /// The opening was refused: nothing to collect; the reveal closes.
  void abandon();

  void onClickBtn(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);

  const std::string& getItemId() const { return m_itemId; }
  int getCount() const { return m_count; }
  TKIsoEntity* getChest() const { return m_chest; }
  engine2d::CCNode* member(const std::string& name);

 protected:
  static ChestUI* m_pObjManager;

 private:
  bool hasReward() const { return !m_itemId.empty() && m_count > 0 && m_chest != nullptr; }
  void drawReward();

  TKIsoEntity* m_chest = nullptr;
  engine2d::CCCallFuncO* m_callback = nullptr;
  TKChestOpening* m_opening = nullptr;
  std::string m_itemId;
  int m_count = 0;
  float m_rainbowScale = 1.0f;

  engine2d::extension::CCControlButton* m_clickBtn = nullptr;
  engine2d::CCSprite* _rainbow = nullptr;
  engine2d::CCLabelTTF* m_tipTTF = nullptr;
  engine2d::CCLayer* herdingDog = nullptr;
  engine2d::CCLayer* dogLayer = nullptr;
};

}  // namespace TillKeep
