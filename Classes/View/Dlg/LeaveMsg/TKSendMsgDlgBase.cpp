/*
 * Connects the named nodes and button callbacks of the layout file to this class. Each member name
 * the loader passes in is matched against a field and bound retained, and the destructor releases
 * all eight. Only control-button selectors resolve; call-func and menu selectors always resolve to
 * none.
 */
#include "View/Dlg/LeaveMsg/TKSendMsgDlgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKSendMsgDlgBase::~TKSendMsgDlgBase() {
  CC_SAFE_RELEASE(titleTxt);
  CC_SAFE_RELEASE(tipInfoLb);
  CC_SAFE_RELEASE(m_checkBoxBtn);
  CC_SAFE_RELEASE(m_clickBtn);
  CC_SAFE_RELEASE(okBtn);
  CC_SAFE_RELEASE(oKSprite);
  CC_SAFE_RELEASE(m_infoBgSp);
  CC_SAFE_RELEASE(m_maxCharLb);
}

bool TKSendMsgDlgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  // Only nodes aimed at this dialog are taken. Returning false leaves the name to other handlers.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// The macro compares the name with the field's own spelling and binds on a match. A layout name
// must therefore equal the field name exactly, or the field stays null.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(titleTxt)
  TK_BIND(tipInfoLb)
  TK_BIND(m_checkBoxBtn)
  TK_BIND(m_clickBtn)
  TK_BIND(okBtn)
  TK_BIND(oKSprite)
  TK_BIND(m_infoBgSp)
  TK_BIND(m_maxCharLb)
#undef TK_BIND
  return false;
}

// The layout needs no call-func callbacks, so none is resolved.
SEL_CallFuncN TKSendMsgDlgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_MenuHandler TKSendMsgDlgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKSendMsgDlgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // These resolve to the pure virtual handlers, so each tap dispatches to the subclass override.
  if (selector == "onCloseClick") return cccontrol_selector(TKSendMsgDlgBase::onCloseClick);
  if (selector == "onOkBtnClick") return cccontrol_selector(TKSendMsgDlgBase::onOkBtnClick);
  if (selector == "onforbidClick") return cccontrol_selector(TKSendMsgDlgBase::onforbidClick);
  return nullptr;
}

}  // namespace TillKeep
