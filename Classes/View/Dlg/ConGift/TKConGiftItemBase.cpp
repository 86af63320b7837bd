/*
 * Binds the ccbi's "m_itemLayer1" node through bindRetainedMember and routes its "onImageBtn"
 * control to the virtual onImageBtnClick, so a subclass's override handles the tap. Callbacks
 * aimed at another target are refused, and so are other names.
 */
#include "View/Dlg/ConGift/TKConGiftItemBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// m_itemLayer1 is released here, when it is set, as the hold taken when it was bound.
TKConGiftItemBase::~TKConGiftItemBase() { CC_SAFE_RELEASE(m_itemLayer1); }

bool TKConGiftItemBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  // Any other member name returns false, so it is left to other binders.
  if (std::string(memberName) == "m_itemLayer1") return bindRetainedMember(m_itemLayer1, node), true;
  return false;
}

SEL_CCControlHandler TKConGiftItemBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // The callback is virtual, so a TKConGiftItem gets its own handler.
  if (std::string(name) == "onImageBtn") return cccontrol_selector(TKConGiftItemBase::onImageBtnClick);
  return nullptr;
}

}  // namespace TillKeep
