/*
 * Connects the gender dialog's layout to code. Five named nodes are bound into members that the
 * destructor later releases. The three button selector names map to the pure virtual handlers, so
 * taps land in the subclass. No call-func selectors are offered.
 */
#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKChooseGenderConfirmDlgBase::~TKChooseGenderConfirmDlgBase() {
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(m_femaleBtn);
  CC_SAFE_RELEASE(m_maleBtn);
  CC_SAFE_RELEASE(m_fCheckMark);
  CC_SAFE_RELEASE(m_mCheckMark);
}

bool TKChooseGenderConfirmDlgBase::onAssignCCBMemberVariable(CCObject* target,
                                                             const char* memberName,
                                                             CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  // Names outside these five return false, leaving that node unbound here.
  const std::string name = memberName;
  if (name == "infoTF") bindRetainedMember(infoTF, node);
  else if (name == "m_femaleBtn") bindRetainedMember(m_femaleBtn, node);
  else if (name == "m_maleBtn") bindRetainedMember(m_maleBtn, node);
  else if (name == "m_fCheckMark") bindRetainedMember(m_fCheckMark, node);
  else if (name == "m_mCheckMark") bindRetainedMember(m_mCheckMark, node);
  else return false;
  return true;
}

// Every call-func name resolves to null, whatever the target.
SEL_CallFuncN TKChooseGenderConfirmDlgBase::onResolveCCBCCCallFuncSelector(CCObject*,
                                                                           const char*) {
  return nullptr;
}

SEL_CCControlHandler TKChooseGenderConfirmDlgBase::onResolveCCBCCControlSelector(
    CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // Other targets and unknown names get null.
  if (selector == "onCloseClick") {
    return cccontrol_selector(TKChooseGenderConfirmDlgBase::onCloseClick);
  }
  if (selector == "onFemaleBtnClick") {
    return cccontrol_selector(TKChooseGenderConfirmDlgBase::onFemaleBtnClick);
  }
  if (selector == "onMaleBtnClick") {
    return cccontrol_selector(TKChooseGenderConfirmDlgBase::onMaleBtnClick);
  }
  return nullptr;
}

}  // namespace TillKeep
