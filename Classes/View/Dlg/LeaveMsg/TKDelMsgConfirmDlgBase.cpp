/*
 * Binds the delete-confirm layout to its seven members and three buttons.
 * onAssignCCBMemberVariable matches each layout name against a member's own identifier and retains
 * the node it binds. The control lookup returns the base's pure virtual handlers, so each call
 * reaches the derived dialog's override. The destructor releases whatever was bound.
 */
#include "View/Dlg/LeaveMsg/TKDelMsgConfirmDlgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases each of the seven members; CC_SAFE_RELEASE skips the ones that were never bound.
TKDelMsgConfirmDlgBase::~TKDelMsgConfirmDlgBase() {
  CC_SAFE_RELEASE(titleTxt);
  CC_SAFE_RELEASE(delConfirmLb);
  CC_SAFE_RELEASE(tipInfoLb);
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(forbidBtn);
  CC_SAFE_RELEASE(okbtn);
  CC_SAFE_RELEASE(oKSprite);
}

bool TKDelMsgConfirmDlgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                       CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// The macro compares the name with the member's spelled identifier, so each layout name must match
// the field name exactly, case included.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(titleTxt)
  TK_BIND(delConfirmLb)
  TK_BIND(tipInfoLb)
  TK_BIND(closeBtn)
  TK_BIND(forbidBtn)
  TK_BIND(okbtn)
  TK_BIND(oKSprite)
#undef TK_BIND
  return false;
}

// This layout uses no call-func selectors.
SEL_CallFuncN TKDelMsgConfirmDlgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

// This layout uses no menu items.
SEL_MenuHandler TKDelMsgConfirmDlgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKDelMsgConfirmDlgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                           const char* name) {
  // Only this dialog's own names are resolved; any other returns null.
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // The selectors point at the base's pure virtuals, so each button calls the derived override.
  if (selector == "onCloseClick") return cccontrol_selector(TKDelMsgConfirmDlgBase::onCloseClick);
  if (selector == "onOkClick") return cccontrol_selector(TKDelMsgConfirmDlgBase::onOkClick);
  if (selector == "onforbidClick") {
    return cccontrol_selector(TKDelMsgConfirmDlgBase::onforbidClick);
  }
  return nullptr;
}

}  // namespace TillKeep
