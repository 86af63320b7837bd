/*
 * Binds the workshop star dialog's named layout nodes to its fields and maps the layout's handler
 * names to the four click methods. The layout reader calls onAssignCCBMemberVariable once for each
 * named node and onResolveCCBCCControlSelector once for each handler name while the file loads.
 * Every field bound here is released in the destructor, so binding and teardown stay paired.
 */
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopUpgradeDlg2Base.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases each bound node. CC_SAFE_RELEASE skips fields the layout never bound, so a layout that
// lacks some names still tears down.
TKWorkshopUpgradeDlg2Base::~TKWorkshopUpgradeDlg2Base() {
  CC_SAFE_RELEASE(energyresumeLT);
  CC_SAFE_RELEASE(generic_tf1);
  CC_SAFE_RELEASE(generic_tf2);
  CC_SAFE_RELEASE(makeInfoTTF);
  CC_SAFE_RELEASE(title);
  CC_SAFE_RELEASE(closebtn);
  CC_SAFE_RELEASE(m_sendRequireBtn);
  CC_SAFE_RELEASE(upgradeBtn);
  CC_SAFE_RELEASE(cash);
  CC_SAFE_RELEASE(wokshopImage);
  CC_SAFE_RELEASE(levelstarLayer);
  // Each panel pointer is taken by reference so the macro works on the array slot itself rather
  // than on a copy.
  for (CCLayer*& panel : m_panelLayer) CC_SAFE_RELEASE(panel);
  CC_SAFE_RELEASE(m_sendRequireLayer);
  CC_SAFE_RELEASE(makeInfoLayer);
  CC_SAFE_RELEASE(progressLayer);
  CC_SAFE_RELEASE(upgradeBtnLayer);
}

bool TKWorkshopUpgradeDlg2Base::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                          CCNode* node) {
  // Nodes meant for another owner, and unnamed ones, are refused with false so the reader does not
  // count them as bound here.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "energyresumeLT") {
    bindRetainedMember(energyresumeLT, node);
  } else if (name == "generic_tf1") {
    bindRetainedMember(generic_tf1, node);
  } else if (name == "generic_tf2") {
    bindRetainedMember(generic_tf2, node);
  } else if (name == "makeInfoTTF") {
    bindRetainedMember(makeInfoTTF, node);
  } else if (name == "title") {
    bindRetainedMember(title, node);
  } else if (name == "closebtn") {
    bindRetainedMember(closebtn, node);
  } else if (name == "m_sendRequireBtn") {
    bindRetainedMember(m_sendRequireBtn, node);
  } else if (name == "upgradeBtn") {
    bindRetainedMember(upgradeBtn, node);
  } else if (name == "cash") {
    bindRetainedMember(cash, node);
  } else if (name == "wokshopImage") {
    bindRetainedMember(wokshopImage, node);
  } else if (name == "levelstarLayer") {
    bindRetainedMember(levelstarLayer, node);
  } else if (name.size() == 13 && name.compare(0, 12, "m_panelLayer") == 0 && name[12] >= '1' &&
             name[12] <= '0' + kPanels) {
    // The five panels share one name with a digit suffix: exactly 13 characters, the prefix, then
    // '1' to '0' + kPanels ('5'). For "m_panelLayer3", '3' minus '1' gives slot 2. "m_panelLayer6"
    // and "m_panelLayer10" fall through to the final false.
    bindRetainedMember(m_panelLayer[name[12] - '1'], node);
  } else if (name == "m_sendRequireLayer") {
    bindRetainedMember(m_sendRequireLayer, node);
  } else if (name == "makeInfoLayer") {
    bindRetainedMember(makeInfoLayer, node);
  } else if (name == "progressLayer") {
    bindRetainedMember(progressLayer, node);
  } else if (name == "upgradeBtnLayer") {
    bindRetainedMember(upgradeBtnLayer, node);
  } else {
    return false;
  }
  // Every matched name ends here, which tells the reader the node was taken.
  return true;
}

// The layout names no call-func callbacks, so every name resolves to nothing.
SEL_CallFuncN TKWorkshopUpgradeDlg2Base::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKWorkshopUpgradeDlg2Base::onResolveCCBCCControlSelector(CCObject* target,
                                                                              const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCloseBtnClick") {
    // The selector points to a pure virtual member, so the control's call dispatches to the
    // derived dialog's override.
    return cccontrol_selector(TKWorkshopUpgradeDlg2Base::onCloseBtnClick);
  }
  if (selector == "onPanelBtnClick") {
    return cccontrol_selector(TKWorkshopUpgradeDlg2Base::onPanelBtnClick);
  }
  if (selector == "onSendRequireBtnclick") {
    return cccontrol_selector(TKWorkshopUpgradeDlg2Base::onSendRequireBtnclick);
  }
  if (selector == "onUpgradeClick") {
    return cccontrol_selector(TKWorkshopUpgradeDlg2Base::onUpgradeClick);
  }
  // An unknown handler name resolves to nothing, and that button gets no action.
  return nullptr;
}

}  // namespace TillKeep
