/*
 * Connects the layout file to the dialog. Named layout nodes are bound into retained member
 * fields, which the destructor releases, and four button handler names resolve to the dialog's
 * virtual click methods. Requests for any other target, or for unknown names, get false or null.
 */
#include "View/Dlg/Limit/gen/TKLimitDlgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Each bound field holds its own reference; an unbound field stays null, which CC_SAFE_RELEASE
// skips.
TKLimitDlgBase::~TKLimitDlgBase() {
  CC_SAFE_RELEASE(limitTitle);
  CC_SAFE_RELEASE(limitEndTime);
  CC_SAFE_RELEASE(limitOneLayer);
  CC_SAFE_RELEASE(limitTwoLayer);
  CC_SAFE_RELEASE(surplusLb1);
  CC_SAFE_RELEASE(surplusLb2);
  CC_SAFE_RELEASE(surplusNumLb1);
  CC_SAFE_RELEASE(surplusNumLb2);
  CC_SAFE_RELEASE(soldbtn1);
  CC_SAFE_RELEASE(soldbtn2);
  CC_SAFE_RELEASE(limitTip);
  CC_SAFE_RELEASE(tipLayer1);
  CC_SAFE_RELEASE(tipLayer2);
  CC_SAFE_RELEASE(limittip1);
  CC_SAFE_RELEASE(limittip2);
  CC_SAFE_RELEASE(emptybtn1);
  CC_SAFE_RELEASE(emptybtn2);
  CC_SAFE_RELEASE(limitAllNumLb);
}

bool TKLimitDlgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  // Returning false for another target or an unknown name leaves the field null, and the subclass
  // checks every field it uses for null.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "limitTitle") {
    bindRetainedMember(limitTitle, node);
    return true;
  }
  if (name == "limitEndTime") {
    bindRetainedMember(limitEndTime, node);
    return true;
  }
  if (name == "limitOneLayer") {
    bindRetainedMember(limitOneLayer, node);
    return true;
  }
  if (name == "limitTwoLayer") {
    bindRetainedMember(limitTwoLayer, node);
    return true;
  }
  if (name == "surplusLb1") {
    bindRetainedMember(surplusLb1, node);
    return true;
  }
  if (name == "surplusLb2") {
    bindRetainedMember(surplusLb2, node);
    return true;
  }
  if (name == "surplusNumLb1") {
    bindRetainedMember(surplusNumLb1, node);
    return true;
  }
  if (name == "surplusNumLb2") {
    bindRetainedMember(surplusNumLb2, node);
    return true;
  }
  if (name == "soldbtn1") {
    bindRetainedMember(soldbtn1, node);
    return true;
  }
  if (name == "soldbtn2") {
    bindRetainedMember(soldbtn2, node);
    return true;
  }
  if (name == "limitTip") {
    bindRetainedMember(limitTip, node);
    return true;
  }
  if (name == "tipLayer1") {
    bindRetainedMember(tipLayer1, node);
    return true;
  }
  if (name == "tipLayer2") {
    bindRetainedMember(tipLayer2, node);
    return true;
  }
  if (name == "limittip1") {
    bindRetainedMember(limittip1, node);
    return true;
  }
  if (name == "limittip2") {
    bindRetainedMember(limittip2, node);
    return true;
  }
  if (name == "emptybtn1") {
    bindRetainedMember(emptybtn1, node);
    return true;
  }
  if (name == "emptybtn2") {
    bindRetainedMember(emptybtn2, node);
    return true;
  }
  if (name == "limitAllNumLb") {
    bindRetainedMember(limitAllNumLb, node);
    return true;
  }
  return false;
}

// Both of these resolvers answer null for every name.
SEL_CallFuncN TKLimitDlgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_MenuHandler TKLimitDlgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

// These are pointers to virtual members, so calls reach TKLimitDlg's overrides. The names must
// match the layout's handler names exactly, or the button gets no handler.
SEL_CCControlHandler TKLimitDlgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(TKLimitDlgBase::onCloseBtnClick);
  if (n == "onSoldOneClick") return cccontrol_selector(TKLimitDlgBase::onSoldOneClick);
  if (n == "onSoldTwoClick") return cccontrol_selector(TKLimitDlgBase::onSoldTwoClick);
  if (n == "onEmptyClick") return cccontrol_selector(TKLimitDlgBase::onEmptyClick);
  return nullptr;
}

}  // namespace TillKeep
