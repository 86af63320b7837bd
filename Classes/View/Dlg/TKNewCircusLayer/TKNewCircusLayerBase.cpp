/*
 * Binds the nodes named in the hub's layout to this base's members and resolves its one control
 * callback, the close button's, as the layout loader asks for them. The destructor releases the
 * bound nodes; menu-item and call-func callbacks never resolve here.
 */
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayerBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// CC_SAFE_RELEASE skips a null member, so a node the layout never bound is left alone.
TKNewCircusLayerBase::~TKNewCircusLayerBase() {
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(m_arrowSp);
  CC_SAFE_RELEASE(m_mask2);
  CC_SAFE_RELEASE(closebtn);
}

SEL_MenuHandler TKNewCircusLayerBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKNewCircusLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKNewCircusLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  // A callback asked for another owner, or with no name, resolves to nothing.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onCloseBtnClick") {
    // onCloseBtnClick is pure virtual, so a call through this member pointer reaches the concrete
    // hub's override.
    return cccontrol_selector(TKNewCircusLayerBase::onCloseBtnClick);
  }
  return nullptr;
}

bool TKNewCircusLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  // Unknown names and other targets report false, leaving the member null.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_itemLayer") return bindTypedMember(m_itemLayer, node);
  if (name == "m_arrowSp") return bindTypedMember(m_arrowSp, node);
  if (name == "m_mask2") return bindTypedMember(m_mask2, node);
  if (name == "closebtn") return bindTypedMember(closebtn, node);
  return false;
}

}  // namespace TillKeep
