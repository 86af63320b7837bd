/*
 * Declares the layout base of the workshop star dialog. It holds the nodes loaded from the layout
 * file, which the destructor releases, and exposes them to the derived dialog through getters. It
 * leaves the four button handlers pure, so the derived class must supply them. The generic field
 * names get their roles only through the getters: generic_tf1 is read as the upgrade label and
 * generic_tf2 as the cash label.
 */
#pragma once
// The layout bindings of the workshop star dialog: the workshop's name and
// picture, its stars, the five stage panels, the gear bar, the cash still
// needed, the upgrade and ask-friends groups and the stage bubble, with the
// handlers of its four buttons.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKWorkshopUpgradeDlg2Base : public TKPopup {
 public:
  // The number of stage panels. It sizes m_panelLayer and bounds both the binding suffixes '1' to
  // '5' and getPanelLayer.
  static constexpr int kPanels = 5;

  TKWorkshopUpgradeDlg2Base() = default;
  ~TKWorkshopUpgradeDlg2Base() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  // These are pure, so the selectors the resolver hands out always reach the derived
  // implementation.
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onPanelBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onSendRequireBtnclick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onUpgradeClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // Each getter returns nullptr for a node the layout did not bind, so callers check before use.
  engine2d::CCLabelTTF* getTitleLabel() const { return title; }
  engine2d::CCLabelTTF* getUpgradeLabel() const { return generic_tf1; }
  engine2d::CCLabelTTF* getCashLabel() const { return generic_tf2; }
  engine2d::CCLabelTTF* getInfoLabel() const { return makeInfoTTF; }
  engine2d::extension::CCControlButton* getUpgradeButton() const { return upgradeBtn; }
  engine2d::extension::CCControlButton* getSendRequireButton() const { return m_sendRequireBtn; }
  engine2d::CCSprite* getCashSprite() const { return cash; }
  engine2d::CCSprite* getWorkshopImage() const { return wokshopImage; }
  engine2d::CCLayer* getStarLayer() const { return levelstarLayer; }
  // An out-of-range index gives nullptr instead of reading past the array; for example, -1 or 5.
  engine2d::CCLayer* getPanelLayer(int index) const {
    return index >= 0 && index < kPanels ? m_panelLayer[index] : nullptr;
  }
  engine2d::CCLayer* getSendRequireLayer() const { return m_sendRequireLayer; }
  engine2d::CCLayer* getInfoLayer() const { return makeInfoLayer; }
  engine2d::CCLayer* getProgressLayer() const { return progressLayer; }
  engine2d::CCLayer* getUpgradeLayer() const { return upgradeBtnLayer; }

 protected:
  engine2d::CCLabelTTF* energyresumeLT = nullptr;
  engine2d::CCLabelTTF* generic_tf1 = nullptr;
  engine2d::CCLabelTTF* generic_tf2 = nullptr;
  engine2d::CCLabelTTF* makeInfoTTF = nullptr;
  engine2d::CCLabelTTF* title = nullptr;
  engine2d::extension::CCControlButton* closebtn = nullptr;
  engine2d::extension::CCControlButton* m_sendRequireBtn = nullptr;
  engine2d::extension::CCControlButton* upgradeBtn = nullptr;
  engine2d::CCSprite* cash = nullptr;
  engine2d::CCSprite* wokshopImage = nullptr;
  engine2d::CCLayer* levelstarLayer = nullptr;
  // One slot per stage, filled from "m_panelLayer1" to "m_panelLayer5". A slot stays nullptr when
  // the layout lacks that name.
  engine2d::CCLayer* m_panelLayer[kPanels] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  engine2d::CCLayer* m_sendRequireLayer = nullptr;
  engine2d::CCLayer* makeInfoLayer = nullptr;
  engine2d::CCLayer* progressLayer = nullptr;
  engine2d::CCLayer* upgradeBtnLayer = nullptr;
};

}  // namespace TillKeep
