/*
 * Connects the cell's layout file to its members and its button. The loader offers each named node
 * to onAssignCCBMemberVariable and each named handler to onResolveCCBCCControlSelector. The
 * destructor releases whatever members were bound.
 */
#include "View/Dlg/Winnower/TKWFriendSelectItemBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKWFriendSelectItemBase::~TKWFriendSelectItemBase() {
  CC_SAFE_RELEASE(item);
  CC_SAFE_RELEASE(m_facebookFd);
  CC_SAFE_RELEASE(m_img);
  CC_SAFE_RELEASE(m_okImg);
  CC_SAFE_RELEASE(m_name);
  CC_SAFE_RELEASE(m_sendBtn1);
}

bool TKWFriendSelectItemBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                        CCNode* node) {
  // Nodes for another target, and nodes without a name, are refused with false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "item") bindRetainedMember(item, node);
  else if (name == "m_facebookFd") bindRetainedMember(m_facebookFd, node);
  else if (name == "m_img") bindRetainedMember(m_img, node);
  else if (name == "m_okImg") bindRetainedMember(m_okImg, node);
  else if (name == "m_name") bindRetainedMember(m_name, node);
  else if (name == "m_sendBtn1") bindRetainedMember(m_sendBtn1, node);
  else return false;
  return true;
}

SEL_CCControlHandler TKWFriendSelectItemBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                            const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // The one handler the layout names. Because onSendBtnClick is virtual, the click reaches the
  // subclass's version.
  if (std::string(name) == "onSendBtn") {
    return cccontrol_selector(TKWFriendSelectItemBase::onSendBtnClick);
  }
  return nullptr;
}

// The cell has no menu items or call-func actions, so both of these resolvers answer null for
// every name.
SEL_MenuHandler TKWFriendSelectItemBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKWFriendSelectItemBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

}  // namespace TillKeep
