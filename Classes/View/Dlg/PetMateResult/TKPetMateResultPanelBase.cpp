/*
 * Binds the panel's layout-file members and button handlers by name. onAssignCCBMemberVariable
 * retains each of the thirteen named nodes into its field, and the destructor releases all
 * thirteen. onResolveCCBCCControlSelector maps six control names to the virtual click handlers.
 * Unlisted names return false or null.
 */
#include "View/Dlg/PetMateResult/TKPetMateResultPanelBase.h"

#include <string>

#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKPetMateResultPanelBase::~TKPetMateResultPanelBase() {
  // Every field retained during binding is released here; CC_SAFE_RELEASE skips fields that were
  // never bound.
  CC_SAFE_RELEASE(m_buylabel);
  CC_SAFE_RELEASE(m_chooseTitle);
  CC_SAFE_RELEASE(m_noneedlabel);
  CC_SAFE_RELEASE(m_oklabel);
  CC_SAFE_RELEASE(m_pointLabel);
  CC_SAFE_RELEASE(m_cashLayer);
  CC_SAFE_RELEASE(m_leftLayer);
  CC_SAFE_RELEASE(m_okLayer);
  CC_SAFE_RELEASE(m_rightLayer);
  CC_SAFE_RELEASE(m_doblebutton);
  CC_SAFE_RELEASE(m_useItemImg);
  CC_SAFE_RELEASE(m_okbutton);
  CC_SAFE_RELEASE(m_onebutton);
}

bool TKPetMateResultPanelBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                         CCNode* node) {
  // Only bindings aimed at this panel are taken.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Hands the node to bindRetainedMember and then returns true through the comma expression.
  if (name == "m_buylabel") return bindRetainedMember(m_buylabel, node), true;
  if (name == "m_chooseTitle") return bindRetainedMember(m_chooseTitle, node), true;
  if (name == "m_noneedlabel") return bindRetainedMember(m_noneedlabel, node), true;
  if (name == "m_oklabel") return bindRetainedMember(m_oklabel, node), true;
  if (name == "m_pointLabel") return bindRetainedMember(m_pointLabel, node), true;
  if (name == "m_cashLayer") return bindRetainedMember(m_cashLayer, node), true;
  if (name == "m_leftLayer") return bindRetainedMember(m_leftLayer, node), true;
  if (name == "m_okLayer") return bindRetainedMember(m_okLayer, node), true;
  if (name == "m_rightLayer") return bindRetainedMember(m_rightLayer, node), true;
  if (name == "m_doblebutton") return bindRetainedMember(m_doblebutton, node), true;
  if (name == "m_useItemImg") return bindRetainedMember(m_useItemImg, node), true;
  if (name == "m_okbutton") return bindRetainedMember(m_okbutton, node), true;
  if (name == "m_onebutton") return bindRetainedMember(m_onebutton, node), true;
  return false;
}

SEL_CallFuncN TKPetMateResultPanelBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  // The layout file gets no call-func callbacks from this panel.
  return nullptr;
}

SEL_CCControlHandler TKPetMateResultPanelBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                             const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // Layout names differ from member names: freePushHander binds onfreePushHanderClick. The
  // handlers are virtual, so these base method pointers reach the derived panel's overrides.
  if (selector == "clickOneHandler") {
    return cccontrol_selector(TKPetMateResultPanelBase::onclickOneHandler);
  }
  if (selector == "clickTwoHandler") {
    return cccontrol_selector(TKPetMateResultPanelBase::onclickTwoHandler);
  }
  if (selector == "freePushHander") {
    return cccontrol_selector(TKPetMateResultPanelBase::onfreePushHanderClick);
  }
  if (selector == "onBuyTwin") return cccontrol_selector(TKPetMateResultPanelBase::onBuyTwinClick);
  if (selector == "onCloseButton") {
    return cccontrol_selector(TKPetMateResultPanelBase::onCloseButtonClick);
  }
  if (selector == "onNoNeedHandler") {
    return cccontrol_selector(TKPetMateResultPanelBase::onNoNeedHandlerClick);
  }
  return nullptr;
}

}  // namespace TillKeep
