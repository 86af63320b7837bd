/*
 * Connects the dialog's layout file to its C++ members. The layout loader hands each named node to
 * onAssignCCBMemberVariable, which stores it in the matching field or numbered array slot. It also
 * asks onResolveCCBCCControlSelector for each control handler name, which returns a pointer to one
 * of the base's pure virtual handlers, so the call reaches the subclass's override. Numbered names
 * go through numbered(), which turns a one-character suffix into a 0-based slot. The destructor
 * releases each member the binder can set.
 */
#include "View/Dlg/Recharge/TKRechargeLayerBase.h"

#include <string>

#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// "<prefix><n>" with n in 1..count: n - 1, else -1.
int numbered(const std::string& name, const char* prefix, int count) {
  const std::string p = prefix;
  // The length test admits exactly one character after the prefix, so "cellmc10" is rejected and a
  // count above 9 could never be reached. A longer name that merely starts with the prefix also
  // fails here.
  if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) return -1;
  // Subtracting '1' makes "1" slot 0. For example "tabBtn3" gives 2, while "tabBtn0" gives -1 and
  // "tabBtn4" gives 3; both fail the range test and return -1.
  const int n = name.back() - '1';
  return n >= 0 && n < count ? n : -1;
}

}  // namespace

// CC_SAFE_RELEASE tests for null, so members the layout never filled are passed over. A member
// added to the binder needs its release added here too.
TKRechargeLayerBase::~TKRechargeLayerBase() {
  CC_SAFE_RELEASE(energyresumeTF);
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(subBtn);
  CC_SAFE_RELEASE(energyLayer);
  CC_SAFE_RELEASE(progressLayer);
  CC_SAFE_RELEASE(rechargeLayer);
  CC_SAFE_RELEASE(m_offerWallBtn);
  // The loop bounds are the same counts that size the arrays, so every slot the binder can fill is
  // visited.
  for (int i = 0; i < kPacks; ++i) {
    CC_SAFE_RELEASE(numTF[i]);
    CC_SAFE_RELEASE(priceTF[i]);
    CC_SAFE_RELEASE(addEnergyBtn[i]);
    CC_SAFE_RELEASE(eglitterLayer[i]);
  }
  for (int i = 0; i < kTabs; ++i) {
    CC_SAFE_RELEASE(tabTF[i]);
    CC_SAFE_RELEASE(tabBtn[i]);
    CC_SAFE_RELEASE(tabLayer[i]);
  }
  for (int i = 0; i < kCells; ++i) {
    CC_SAFE_RELEASE(cellmc[i]);
    CC_SAFE_RELEASE(glitterLayer[i]);
  }
}

// Returns true only when this dialog is the target and the name matches a member. It returns false
// for another target, a null name, an unknown name, or a numbered name out of its range such as
// "cellmc7".
bool TKRechargeLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Plain members are matched by their whole name first. Because numbered() demands the prefix
  // plus exactly one character, the order of the prefix tests below never changes which slot is
  // chosen.
  if (name == "energyresumeTF") {
    bindRetainedMember(energyresumeTF, node);
  } else if (name == "infoTF") {
    bindRetainedMember(infoTF, node);
  } else if (name == "titleTF") {
    bindRetainedMember(titleTF, node);
  } else if (name == "closeBtn") {
    bindRetainedMember(closeBtn, node);
  } else if (name == "subBtn") {
    bindRetainedMember(subBtn, node);
  } else if (name == "energyLayer") {
    bindRetainedMember(energyLayer, node);
  } else if (name == "progressLayer") {
    bindRetainedMember(progressLayer, node);
  } else if (name == "rechargeLayer") {
    bindRetainedMember(rechargeLayer, node);
  } else if (name == "m_offerWallBtn") {
    bindRetainedMember(m_offerWallBtn, node);
  } else if (int i = numbered(name, "numTF", kPacks); i >= 0) {
    bindRetainedMember(numTF[i], node);
  } else if (int i = numbered(name, "priceTF", kPacks); i >= 0) {
    bindRetainedMember(priceTF[i], node);
  } else if (int i = numbered(name, "tabTF", kTabs); i >= 0) {
    bindRetainedMember(tabTF[i], node);
  } else if (int i = numbered(name, "addEnergyBtn", kPacks); i >= 0) {
    bindRetainedMember(addEnergyBtn[i], node);
  } else if (int i = numbered(name, "cellmc", kCells); i >= 0) {
    bindRetainedMember(cellmc[i], node);
  } else if (int i = numbered(name, "tabBtn", kTabs); i >= 0) {
    bindRetainedMember(tabBtn[i], node);
  } else if (int i = numbered(name, "eglitterLayer", kPacks); i >= 0) {
    bindRetainedMember(eglitterLayer[i], node);
  } else if (int i = numbered(name, "glitterLayer", kCells); i >= 0) {
    bindRetainedMember(glitterLayer[i], node);
  } else if (int i = numbered(name, "tabLayer", kTabs); i >= 0) {
    bindRetainedMember(tabLayer[i], node);
  } else {
    return false;
  }
  return true;
}

// The class resolves no call-func selectors, so this is null for every target and name.
SEL_CallFuncN TKRechargeLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

// The class resolves no menu-item selectors, so this is null for every target and name.
SEL_MenuHandler TKRechargeLayerBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

// Returns null for another target, a null name, or a name not in the table.
SEL_CCControlHandler TKRechargeLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // The layout names "onTabBtn1" to "onTabBtn3" map to methods ending in Click; every other name
  // equals its method's name. The handlers are pure virtual, so a call through these pointers on
  // the dialog runs the subclass's override.
  static const struct {
    const char* name;
    SEL_CCControlHandler handler;
  } kHandlers[] = {
      {"OnCellClick1", cccontrol_selector(TKRechargeLayerBase::OnCellClick1)},
      {"OnCellClick2", cccontrol_selector(TKRechargeLayerBase::OnCellClick2)},
      {"OnCellClick3", cccontrol_selector(TKRechargeLayerBase::OnCellClick3)},
      {"OnCellClick4", cccontrol_selector(TKRechargeLayerBase::OnCellClick4)},
      {"OnCellClick5", cccontrol_selector(TKRechargeLayerBase::OnCellClick5)},
      {"OnCellClick6", cccontrol_selector(TKRechargeLayerBase::OnCellClick6)},
      {"onCloseButtonClick", cccontrol_selector(TKRechargeLayerBase::onCloseButtonClick)},
      {"onEnergyAddClick1", cccontrol_selector(TKRechargeLayerBase::onEnergyAddClick1)},
      {"onEnergyAddClick2", cccontrol_selector(TKRechargeLayerBase::onEnergyAddClick2)},
      {"onEnergyAddClick3", cccontrol_selector(TKRechargeLayerBase::onEnergyAddClick3)},
      {"onSubClick", cccontrol_selector(TKRechargeLayerBase::onSubClick)},
      {"onTabBtn1", cccontrol_selector(TKRechargeLayerBase::onTabBtn1Click)},
      {"onTabBtn2", cccontrol_selector(TKRechargeLayerBase::onTabBtn2Click)},
      {"onTabBtn3", cccontrol_selector(TKRechargeLayerBase::onTabBtn3Click)},
      {"onOfferWallBtnClick", cccontrol_selector(TKRechargeLayerBase::onOfferWallBtnClick)},
  };
  const std::string selector = name;
  // This is a linear search over the fifteen entries, and the first equal name wins.
  for (const auto& h : kHandlers) {
    if (selector == h.name) return h.handler;
  }
  return nullptr;
}

}  // namespace TillKeep
