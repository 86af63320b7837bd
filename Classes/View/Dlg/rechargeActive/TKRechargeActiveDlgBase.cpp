/*
 * Implements the layout hooks of the first-recharge popup. The loader hands each named node to
 * onAssignCCBMemberVariable, which keeps it in the matching member, and asks
 * onResolveCCBCCControlSelector for the two button handlers.
 */
#include "View/Dlg/rechargeActive/TKRechargeActiveDlgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases whichever of the four widgets were bound; the unbound ones are null and skipped.
TKRechargeActiveDlgBase::~TKRechargeActiveDlgBase() {
  CC_SAFE_RELEASE(rechargeTitleLb);
  CC_SAFE_RELEASE(rechargeInfoLb);
  CC_SAFE_RELEASE(endTimeLb);
  CC_SAFE_RELEASE(rechargeBtn);
}

bool TKRechargeActiveDlgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                        CCNode* node) {
  // Another target or an unknown name binds nothing and returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "rechargeTitleLb") {
    bindRetainedMember(rechargeTitleLb, node);
  } else if (name == "rechargeInfoLb") {
    bindRetainedMember(rechargeInfoLb, node);
  } else if (name == "endTimeLb") {
    bindRetainedMember(endTimeLb, node);
  } else if (name == "rechargeBtn") {
    bindRetainedMember(rechargeBtn, node);
  } else {
    return false;
  }
  return true;
}

// Both of these resolvers return null for any name; only control handlers are bound.
SEL_CallFuncN TKRechargeActiveDlgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_MenuHandler TKRechargeActiveDlgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKRechargeActiveDlgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                            const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // The pointers name the pure virtual members, and a call through a pointer to a virtual member
  // dispatches to the subclass's override.
  if (selector == "onCloseClick") return cccontrol_selector(TKRechargeActiveDlgBase::onCloseClick);
  if (selector == "onRechargeClick") {
    return cccontrol_selector(TKRechargeActiveDlgBase::onRechargeClick);
  }
  return nullptr;
}

}  // namespace TillKeep
