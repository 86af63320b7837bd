/*
 * Binds the message cell's layout to its five look layers and its three buttons. Each layout name
 * must equal a member identifier; the bound node is retained and the destructor releases it.
 * Control names resolve to the base's pure virtual handlers, so each tap reaches TKMsgCell's
 * override. Menu and call-func lookups resolve nothing.
 */
#include "View/Dlg/LeaveMsg/TKMsgCellBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases each of the five layers; CC_SAFE_RELEASE skips the ones that were never bound.
TKMsgCellBase::~TKMsgCellBase() {
  CC_SAFE_RELEASE(m_normalMsgLayer);
  CC_SAFE_RELEASE(m_privateMsgLayer);
  CC_SAFE_RELEASE(m_replyMsgLayer);
  CC_SAFE_RELEASE(m_canSeeLayer);
  CC_SAFE_RELEASE(m_cannotSeeLayer);
}

bool TKMsgCellBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                              CCNode* node) {
  // Only this cell's own names are bound.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// The member's identifier is the layout name it matches.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(m_normalMsgLayer)
  TK_BIND(m_privateMsgLayer)
  TK_BIND(m_replyMsgLayer)
  TK_BIND(m_canSeeLayer)
  TK_BIND(m_cannotSeeLayer)
#undef TK_BIND
  return false;
}

SEL_CCControlHandler TKMsgCellBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onDelBtnClick") return cccontrol_selector(TKMsgCellBase::onDelBtnClick);
  if (selector == "ongofriendClick") return cccontrol_selector(TKMsgCellBase::ongofriendClick);
  // The layout name "onToReplyBtn" is mapped to the handler onToReplyClick, which has a different
  // name.
  if (selector == "onToReplyBtn") return cccontrol_selector(TKMsgCellBase::onToReplyClick);
  return nullptr;
}

SEL_MenuHandler TKMsgCellBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKMsgCellBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

}  // namespace TillKeep
