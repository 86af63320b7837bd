/*
 * Holds the layout bindings of the head-photo popup. Six named nodes are kept in members, the
 * call-func and menu-item resolvers return null, and three control names resolve to the subclass's
 * handlers.
 */
#include "View/Dlg/takePhoto/TKTakePhotoLayerBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases whichever of the six widgets were bound; the unbound ones are null.
TKTakePhotoLayerBase::~TKTakePhotoLayerBase() {
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(m_takePhotoLb);
  CC_SAFE_RELEASE(m_choosePhotoLb);
  CC_SAFE_RELEASE(m_takePhotoBtn);
  CC_SAFE_RELEASE(m_choosePhotoBtn);
}

bool TKTakePhotoLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // The comma expression binds the node and then returns true; any name not listed returns false.
  if (name == "closeBtn") return bindRetainedMember(closeBtn, node), true;
  if (name == "infoTF") return bindRetainedMember(infoTF, node), true;
  if (name == "m_takePhotoLb") return bindRetainedMember(m_takePhotoLb, node), true;
  if (name == "m_choosePhotoLb") return bindRetainedMember(m_choosePhotoLb, node), true;
  if (name == "m_takePhotoBtn") return bindRetainedMember(m_takePhotoBtn, node), true;
  if (name == "m_choosePhotoBtn") return bindRetainedMember(m_choosePhotoBtn, node), true;
  return false;
}

SEL_MenuHandler TKTakePhotoLayerBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKTakePhotoLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKTakePhotoLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onChoosePhotoBtnClick") {
    return cccontrol_selector(TKTakePhotoLayerBase::onChoosePhotoBtnClick);
  }
  if (selector == "onCloseClick") return cccontrol_selector(TKTakePhotoLayerBase::onCloseClick);
  // The layout's name "onTakePhotoBtn" maps to onTakePhotoBtnClick. Because the handlers are
  // overridden, the subclass's versions run.
  if (selector == "onTakePhotoBtn") {
    return cccontrol_selector(TKTakePhotoLayerBase::onTakePhotoBtnClick);
  }
  return nullptr;
}

}  // namespace TillKeep
