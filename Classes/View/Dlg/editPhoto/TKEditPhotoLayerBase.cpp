/*
 * Binds the edit-photo layout's four named nodes and resolves its three button handler names to
 * the click methods; the destructor releases each of the four. The layout uses no menu-item or
 * call-func callbacks, so those resolvers return nullptr.
 */
#include "View/Dlg/editPhoto/TKEditPhotoLayerBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKEditPhotoLayerBase::~TKEditPhotoLayerBase() {
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(m_chosenBtn);
  CC_SAFE_RELEASE(m_deleteImgBtn);
  CC_SAFE_RELEASE(m_portraitSp);
}

bool TKEditPhotoLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // The comma expression binds first, then returns true to mark the name as handled.
  if (name == "closeBtn") return bindRetainedMember(closeBtn, node), true;
  if (name == "m_chosenBtn") return bindRetainedMember(m_chosenBtn, node), true;
  if (name == "m_deleteImgBtn") return bindRetainedMember(m_deleteImgBtn, node), true;
  if (name == "m_portraitSp") return bindRetainedMember(m_portraitSp, node), true;
  // Any other name is refused with false.
  return false;
}

SEL_MenuHandler TKEditPhotoLayerBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKEditPhotoLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKEditPhotoLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // The selectors name pure virtual members, so the derived dialog's overrides are called.
  if (selector == "onChosenBtnClick") return cccontrol_selector(TKEditPhotoLayerBase::onChosenBtnClick);
  if (selector == "onCloseClick") return cccontrol_selector(TKEditPhotoLayerBase::onCloseClick);
  if (selector == "onDelImgBtnClick") return cccontrol_selector(TKEditPhotoLayerBase::onDelImgBtnClick);
  return nullptr;
}

}  // namespace TillKeep
