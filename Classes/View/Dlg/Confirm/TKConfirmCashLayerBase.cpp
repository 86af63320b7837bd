/*
 * Binds the confirm-cash layout's eight named nodes to this base class's members, which the
 * destructor releases, and resolves its three button events to the handlers the subclass must
 * implement. The loader asks for members and selectors by the names the layout file uses.
 */
#include "View/Dlg/Confirm/TKConfirmCashLayerBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKConfirmCashLayerBase::~TKConfirmCashLayerBase() {
  CC_SAFE_RELEASE(canelTF);
  CC_SAFE_RELEASE(checkTF);
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(okTF);
  CC_SAFE_RELEASE(cancelBtn);
  CC_SAFE_RELEASE(checkBox);
  CC_SAFE_RELEASE(okBtn);
  CC_SAFE_RELEASE(checkedSp);
}

bool TKConfirmCashLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                       CCNode* node) {
  // Another target, a null name or an unknown name returns false, so the node is reported as not
  // bound here.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Names are matched exactly as the layout spells them.
  if (name == "canelTF") bindRetainedMember(canelTF, node);
  else if (name == "checkTF") bindRetainedMember(checkTF, node);
  else if (name == "infoTF") bindRetainedMember(infoTF, node);
  else if (name == "okTF") bindRetainedMember(okTF, node);
  else if (name == "cancelBtn") bindRetainedMember(cancelBtn, node);
  else if (name == "checkBox") bindRetainedMember(checkBox, node);
  else if (name == "okBtn") bindRetainedMember(okBtn, node);
  else if (name == "checkedSp") bindRetainedMember(checkedSp, node);
  else return false;
  return true;
}

SEL_CallFuncN TKConfirmCashLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  // The layout names no call-func selectors, so each name gives null.
  return nullptr;
}

SEL_CCControlHandler TKConfirmCashLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                           const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // These point at pure virtual handlers, so each call dispatches to the subclass's override.
  if (selector == "onCancelClick") return cccontrol_selector(TKConfirmCashLayerBase::onCancelClick);
  if (selector == "onCheckBoxClick") {
    return cccontrol_selector(TKConfirmCashLayerBase::onCheckBoxClick);
  }
  if (selector == "onOkClick") return cccontrol_selector(TKConfirmCashLayerBase::onOkClick);
  return nullptr;
}

}  // namespace TillKeep
