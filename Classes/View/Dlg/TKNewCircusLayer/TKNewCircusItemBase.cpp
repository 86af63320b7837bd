/*
 * Binds the eight layout nodes of a hub entry by exact member name and resolves its one button
 * callback. The destructor releases each of the eight, and any that were never bound are still
 * nullptr and are skipped.
 */
#include "View/Dlg/TKNewCircusLayer/TKNewCircusItemBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKNewCircusItemBase::~TKNewCircusItemBase() {
  CC_SAFE_RELEASE(m_itemSp);
  CC_SAFE_RELEASE(m_unlockSp);
  CC_SAFE_RELEASE(m_btnLb);
  CC_SAFE_RELEASE(m_disLb);
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_unlockLb);
  CC_SAFE_RELEASE(m_showBtn);
  CC_SAFE_RELEASE(m_unlockLayer);
}

bool TKNewCircusItemBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  // Requests for another target or without a name are refused.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Names must match exactly; an unmatched name returns false and leaves its member nullptr.
  if (name == "m_itemSp") return bindTypedMember(m_itemSp, node);
  if (name == "m_unlockSp") return bindTypedMember(m_unlockSp, node);
  if (name == "m_btnLb") return bindTypedMember(m_btnLb, node);
  if (name == "m_disLb") return bindTypedMember(m_disLb, node);
  if (name == "m_title") return bindTypedMember(m_title, node);
  if (name == "m_unlockLb") return bindTypedMember(m_unlockLb, node);
  if (name == "m_showBtn") return bindTypedMember(m_showBtn, node);
  if (name == "m_unlockLayer") return bindTypedMember(m_unlockLayer, node);
  return false;
}

SEL_CCControlHandler TKNewCircusItemBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // This resolves to the pure virtual handler, so the click reaches TKNewCircusItem's override.
  if (std::string(name) == "onShowBtnClick") {
    return cccontrol_selector(TKNewCircusItemBase::onShowBtnClick);
  }
  return nullptr;
}

SEL_MenuHandler TKNewCircusItemBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKNewCircusItemBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

}  // namespace TillKeep
