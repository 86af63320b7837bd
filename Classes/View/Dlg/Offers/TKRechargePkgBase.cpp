/*
 * Binds the gift package layout to this popup when the layout loader asks. Named nodes are stored
 * through bindRetainedMember and released again in the destructor. The three control names resolve
 * to pure virtual handlers, so the derived dialog's overrides run. Call-func and menu-item
 * selectors are never resolved here.
 */
#include "View/Dlg/Offers/TKRechargePkgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases the four members bound from the layout; CC_SAFE_RELEASE skips any still nullptr because
// the layout never named it.
TKRechargePkgBase::~TKRechargePkgBase() {
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(m_discountTipSp);
  CC_SAFE_RELEASE(m_disTipLb);
  CC_SAFE_RELEASE(m_leftTimeLb);
}

bool TKRechargePkgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Only names aimed at this object are bound; every other call returns false, as an unknown name
  // does below.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "closeBtn") {
    bindRetainedMember(closeBtn, node);
    return true;
  }
  if (name == "m_discountTipSp") {
    bindRetainedMember(m_discountTipSp, node);
    return true;
  }
  if (name == "m_disTipLb") {
    bindRetainedMember(m_disTipLb, node);
    return true;
  }
  if (name == "m_leftTimeLb") {
    bindRetainedMember(m_leftTimeLb, node);
    return true;
  }
  return false;
}

SEL_CallFuncN TKRechargePkgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_MenuHandler TKRechargePkgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKRechargePkgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // Each selector names a pure virtual, so the tap runs the subclass's override.
  if (n == "onBuyClick1") return cccontrol_selector(TKRechargePkgBase::onBuyClick1);
  if (n == "onCloseButtonClick") return cccontrol_selector(TKRechargePkgBase::onCloseButtonClick);
  if (n == "onRewardClick") return cccontrol_selector(TKRechargePkgBase::onRewardClick);
  return nullptr;
}

}  // namespace TillKeep
