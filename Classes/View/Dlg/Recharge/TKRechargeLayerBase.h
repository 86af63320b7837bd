/*
 * Declares the base that holds the dialog's layout-bound nodes and its control handlers. The
 * loader fills the protected fields through onAssignCCBMemberVariable and wires controls to the
 * fifteen pure virtual handlers through onResolveCCBCCControlSelector, and a subclass must
 * override every one of them. The counts kCells, kPacks and kTabs size the numbered arrays. They
 * also bound both the binder's name matching and the getters, which return null for an index out
 * of range or a node not yet bound.
 */
#pragma once
// The layout bindings of the recharge dialog ("Recharge2.ccbi"): the tab
// buttons and captions, the six package cells with their glitter holders,
// the energy tab (its three two-tap cash buttons, amounts, prices, glitter
// holders, energy bar and offer-wall button) and the fifteen handlers.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

// A declaration is enough here because the fields hold only pointers to it.
class TKConfirmButton;

class TKRechargeLayerBase : public TKPopup {
 public:
  // There are six package cells, each with a glitter holder. numbered() accepts a single-character
  // suffix, so none of these counts can go past 9 without changing the binder.
  static constexpr int kCells = 6;
  // There are three energy packs, each with an amount label, a price label, a confirm button and a
  // glitter holder.
  static constexpr int kPacks = 3;
  // There are three tabs, each with a button, a caption and a content layer.
  static constexpr int kTabs = 3;

  ~TKRechargeLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  // These are pure virtual so that the base's selector table can take their addresses while the
  // subclass supplies the bodies. Leaving one unimplemented makes the dialog abstract.
  virtual void OnCellClick1(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void OnCellClick2(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void OnCellClick3(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void OnCellClick4(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void OnCellClick5(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void OnCellClick6(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onEnergyAddClick1(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onEnergyAddClick2(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onEnergyAddClick3(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onSubClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  // The three tab handlers are resolved from the layout names onTabBtn1 to onTabBtn3, which lack
  // the Click suffix.
  virtual void onTabBtn1Click(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onTabBtn2Click(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onTabBtn3Click(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onOfferWallBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // The bound nodes (null while the layout is not loaded). Numbered
  // members are 0-based here: getCell(0) is "cellmc1".
  engine2d::CCLabelTTF* getEnergyResumeLabel() const { return energyresumeTF; }
  engine2d::CCLabelTTF* getInfoLabel() const { return infoTF; }
  // Each indexed getter checks the index with inRange first, so a negative or too large index
  // returns null instead of reading past the array.
  engine2d::CCLabelTTF* getNumLabel(int i) const { return inRange(i, kPacks) ? numTF[i] : nullptr; }
  engine2d::CCLabelTTF* getPriceLabel(int i) const {
    return inRange(i, kPacks) ? priceTF[i] : nullptr;
  }
  engine2d::CCLabelTTF* getTabLabel(int i) const { return inRange(i, kTabs) ? tabTF[i] : nullptr; }
  engine2d::CCLabelTTF* getTitleLabel() const { return titleTF; }
  TKConfirmButton* getEnergyButton(int i) const {
    return inRange(i, kPacks) ? addEnergyBtn[i] : nullptr;
  }
  engine2d::extension::CCControlButton* getCell(int i) const {
    return inRange(i, kCells) ? cellmc[i] : nullptr;
  }
  engine2d::extension::CCControlButton* getCloseButton() const { return closeBtn; }
  engine2d::extension::CCControlButton* getSubButton() const { return subBtn; }
  engine2d::extension::CCControlButton* getTabButton(int i) const {
    return inRange(i, kTabs) ? tabBtn[i] : nullptr;
  }
  engine2d::CCLayer* getEnergyGlitterLayer(int i) const {
    return inRange(i, kPacks) ? eglitterLayer[i] : nullptr;
  }
  engine2d::CCLayer* getEnergyLayer() const { return energyLayer; }
  engine2d::CCLayer* getGlitterLayer(int i) const {
    return inRange(i, kCells) ? glitterLayer[i] : nullptr;
  }
  engine2d::CCLayer* getProgressLayer() const { return progressLayer; }
  engine2d::CCLayer* getRechargeLayer() const { return rechargeLayer; }
  engine2d::CCLayer* getTabLayer(int i) const { return inRange(i, kTabs) ? tabLayer[i] : nullptr; }
  engine2d::extension::CCControlButton* getOfferWallButton() const { return m_offerWallBtn; }

 protected:
  // This is a half-open test: count itself is already out of range, so inRange(3, kTabs) is false.
  static bool inRange(int i, int count) { return i >= 0 && i < count; }

  // The binder matches these fields by the same strings as their names, so renaming a field means
  // changing the binder's string as well.
  engine2d::CCLabelTTF* energyresumeTF = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  // The empty braces value-initialize every slot to null before binding, which the destructor's
  // null-tolerant release depends on.
  engine2d::CCLabelTTF* numTF[kPacks] = {};
  engine2d::CCLabelTTF* priceTF[kPacks] = {};
  engine2d::CCLabelTTF* tabTF[kTabs] = {};
  engine2d::CCLabelTTF* titleTF = nullptr;
  // The energy buttons are TKConfirmButton rather than plain control buttons; that class is
  // declared above and included fully in the source file.
  TKConfirmButton* addEnergyBtn[kPacks] = {};
  engine2d::extension::CCControlButton* cellmc[kCells] = {};
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* subBtn = nullptr;
  engine2d::extension::CCControlButton* tabBtn[kTabs] = {};
  engine2d::CCLayer* eglitterLayer[kPacks] = {};
  engine2d::CCLayer* energyLayer = nullptr;
  engine2d::CCLayer* glitterLayer[kCells] = {};
  engine2d::CCLayer* progressLayer = nullptr;
  engine2d::CCLayer* rechargeLayer = nullptr;
  engine2d::CCLayer* tabLayer[kTabs] = {};
  engine2d::extension::CCControlButton* m_offerWallBtn = nullptr;
};

}  // namespace TillKeep
