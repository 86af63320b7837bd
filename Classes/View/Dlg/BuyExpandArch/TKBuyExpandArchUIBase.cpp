/*
 * Connects the purchase dialog's layout to its members and button handlers. The layout loader
 * hands each named node to onAssignCCBMemberVariable and each named button action to
 * onResolveCCBCCControlSelector, and the destructor releases what was bound.
 */
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUIBase.h"

#include <string>

#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKBuyExpandArchUIBase::~TKBuyExpandArchUIBase() {
  // Releases every member the binding below can fill; a member added to one list needs adding to
  // the other.
  CC_SAFE_RELEASE(dlgBg);
  CC_SAFE_RELEASE(m_pCloseCtn);
  CC_SAFE_RELEASE(m_pConfirmBtn);
  CC_SAFE_RELEASE(m_boatLb);
  CC_SAFE_RELEASE(m_pBtn_title);
  CC_SAFE_RELEASE(m_pCashCost);
  CC_SAFE_RELEASE(m_pInfo);
  CC_SAFE_RELEASE(m_pTitle);
  CC_SAFE_RELEASE(m_pIconNew);
  CC_SAFE_RELEASE(material_4);
}

bool TKBuyExpandArchUIBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  // Returns false for another target, a null name or an unknown name, so the node stays unbound
  // and the member keeps null.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "dlgBg") {
    bindRetainedMember(dlgBg, node);
  } else if (name == "m_pCloseCtn") {
    bindRetainedMember(m_pCloseCtn, node);
  } else if (name == "m_pConfirmBtn") {
    bindRetainedMember(m_pConfirmBtn, node);
  } else if (name == "m_boatLb") {
    bindRetainedMember(m_boatLb, node);
  } else if (name == "m_pBtn_title") {
    bindRetainedMember(m_pBtn_title, node);
  } else if (name == "m_pCashCost") {
    bindRetainedMember(m_pCashCost, node);
  } else if (name == "m_pInfo") {
    bindRetainedMember(m_pInfo, node);
  } else if (name == "m_pTitle") {
    bindRetainedMember(m_pTitle, node);
  } else if (name == "m_pIconNew") {
    bindRetainedMember(m_pIconNew, node);
  } else if (name == "material_4") {
    bindRetainedMember(material_4, node);
  } else {
    return false;
  }
  return true;
}

// No call-function actions are bound for this layout.
SEL_CallFuncN TKBuyExpandArchUIBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKBuyExpandArchUIBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                          const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCloseBtnClick") {
    // Both handlers are pure virtual here, so calling through this pointer runs the subclass's
    // override.
    return cccontrol_selector(TKBuyExpandArchUIBase::onCloseBtnClick);
  }
  if (selector == "onConfirmClick") {
    return cccontrol_selector(TKBuyExpandArchUIBase::onConfirmClick);
  }
  return nullptr;
}

}  // namespace TillKeep
