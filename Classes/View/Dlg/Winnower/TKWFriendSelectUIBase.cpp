/*
 * Binds the dialog's layout file to its members and buttons. The loader assigns thirteen named
 * nodes, each released by the destructor, and resolves three button handlers. Those handlers are
 * virtual, so the clicks reach the subclass.
 */
#include "View/Dlg/Winnower/TKWFriendSelectUIBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKWFriendSelectUIBase::~TKWFriendSelectUIBase() {
  // Each release pairs with a binding; members never bound stay null and are skipped.
  CC_SAFE_RELEASE(closebtn);
  CC_SAFE_RELEASE(m_acceptAllBtn);
  CC_SAFE_RELEASE(m_helpBtn);
  CC_SAFE_RELEASE(m_btnTTF);
  CC_SAFE_RELEASE(m_infoTTF);
  CC_SAFE_RELEASE(m_infoTTF1);
  CC_SAFE_RELEASE(m_infoTTF2);
  CC_SAFE_RELEASE(m_rewardTTF0);
  CC_SAFE_RELEASE(m_rewardTTF1);
  CC_SAFE_RELEASE(m_titleTTF);
  CC_SAFE_RELEASE(m_helpLayer);
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(m_rewardLayer);
}

// The layout names no menu items or call-func actions, so both of these resolvers answer null.
SEL_MenuHandler TKWFriendSelectUIBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKWFriendSelectUIBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKWFriendSelectUIBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                          const char* name) {
  // Only handlers for this dialog itself are resolved; other targets and missing names get null.
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onAcceptBtn") return cccontrol_selector(TKWFriendSelectUIBase::onAcceptBtnClick);
  if (selector == "onCloseBtn") return cccontrol_selector(TKWFriendSelectUIBase::onCloseBtnClick);
  if (selector == "onHelpBtn") return cccontrol_selector(TKWFriendSelectUIBase::onHelpBtnClick);
  return nullptr;
}

bool TKWFriendSelectUIBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  // Names not listed return false, so the node is reported as not taken.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "closebtn") bindRetainedMember(closebtn, node);
  else if (name == "m_acceptAllBtn") bindRetainedMember(m_acceptAllBtn, node);
  else if (name == "m_helpBtn") bindRetainedMember(m_helpBtn, node);
  else if (name == "m_btnTTF") bindRetainedMember(m_btnTTF, node);
  else if (name == "m_infoTTF") bindRetainedMember(m_infoTTF, node);
  else if (name == "m_infoTTF1") bindRetainedMember(m_infoTTF1, node);
  else if (name == "m_infoTTF2") bindRetainedMember(m_infoTTF2, node);
  else if (name == "m_rewardTTF0") bindRetainedMember(m_rewardTTF0, node);
  else if (name == "m_rewardTTF1") bindRetainedMember(m_rewardTTF1, node);
  else if (name == "m_titleTTF") bindRetainedMember(m_titleTTF, node);
  else if (name == "m_helpLayer") bindRetainedMember(m_helpLayer, node);
  else if (name == "m_itemLayer") bindRetainedMember(m_itemLayer, node);
  else if (name == "m_rewardLayer") bindRetainedMember(m_rewardLayer, node);
  else return false;
  return true;
}

}  // namespace TillKeep
