#pragma once
// The wishing well's upgrade dialog: the five stars, the wish time of each
// level, the coins spent on wishes towards the next star, and the offer to
// finish the star at once for cash (30 cash for every 10,000 coins still
// missing, rounded up).

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoWishingWell;

class WishWellUpgradePopup : public GameUIFactory {
 public:
  static constexpr int kLevels = 5;

  static WishWellUpgradePopup* shared();
  static bool hasShared() { return s_shared != nullptr; }

  WishWellUpgradePopup();
  ~WishWellUpgradePopup() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onReloadCCB() override {}
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  /// The well shown (retained).
  virtual TKIsoWishingWell* getBuild() { return m_build; }
  virtual void setBuild(TKIsoWishingWell* well);

  /// Coins spent that the current star needs in all; 0 without a well.
  int getNeedCoin();
  /// Cash that finishes the current star; 0 without a well, never below 0.
  int calculateNeedPoint();

  void onupgradeBtn(engine2d::CCObject* sender, unsigned int event);
  void onStagePanelDown(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  /// Buys the star (the confirmation's OK).
  void upgradeStar();

  engine2d::CCLayer* getProgressLayer() const { return m_progressLayer; }
  engine2d::CCLayer* getUpgradeBtnLayer() const { return m_upgradeBtnLayer; }
  engine2d::CCLayer* getMakeInfoLayer() const { return m_makeInfoLayer; }
  engine2d::CCLabelTTF* getMakeInfoTTF() const { return m_makeInfoTTF; }
  engine2d::CCLabelTTF* getNeedPointLabel() const { return m_needPoint; }
  engine2d::CCLabelTTF* getInfoHTF(int i) const { return i >= 0 && i < kLevels ? m_infoHTF[i] : nullptr; }
  engine2d::CCLayer* getInfoLayer(int i) const { return i >= 0 && i < kLevels ? m_infoLayers[i] : nullptr; }
  engine2d::CCSprite* getStar(int i) const { return i >= 0 && i < kLevels ? m_stars[i] : nullptr; }

 private:
  static WishWellUpgradePopup* s_shared;

  TKIsoWishingWell* m_build = nullptr;
  engine2d::CCArray* m_starList = nullptr;
  engine2d::CCArray* m_infoList = nullptr;

  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_info = nullptr;
  engine2d::CCLabelTTF* m_needPoint = nullptr;
  engine2d::CCLabelTTF* m_btnttf = nullptr;
  engine2d::CCLabelTTF* m_makeInfoTTF = nullptr;
  engine2d::CCSprite* m_stars[kLevels] = {};
  engine2d::CCLayer* m_progressLayer = nullptr;
  engine2d::CCLayer* m_upgradeBtnLayer = nullptr;
  engine2d::CCLayer* m_levelstarLayer = nullptr;
  engine2d::CCLayer* m_makeInfoLayer = nullptr;
  engine2d::CCLayer* m_infoLayers[kLevels] = {};
  engine2d::extension::CCControlButton* m_upgradeBtn = nullptr;
  engine2d::CCLabelTTF* m_infoHTF[kLevels] = {};
};

}  // namespace TillKeep
