/*
 * Binds the envelope layout's named nodes to the fields, retaining each one on binding and
 * releasing it in the destructor. It also resolves the layout's button to the subclass's
 * onGetRewardBtnClick. setStandingTexts fills the title, regards and signature labels that every
 * envelope shares.
 */
#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2Base.h"

#include <string>

#include "Ext/TKLocalization.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKEnvelopeLayer2Base::~TKEnvelopeLayer2Base() {
  // CC_SAFE_RELEASE skips members the layout never bound, since those stay null.
  CC_SAFE_RELEASE(bigBg);
  CC_SAFE_RELEASE(envelopeBg);
  CC_SAFE_RELEASE(smallBg);
  CC_SAFE_RELEASE(numBgSp);
  CC_SAFE_RELEASE(rewardBgSp);
  CC_SAFE_RELEASE(gem);
  CC_SAFE_RELEASE(LabelTitle);
  CC_SAFE_RELEASE(LabelContent);
  CC_SAFE_RELEASE(LabelGemNum);
  CC_SAFE_RELEASE(LabelRegard);
  CC_SAFE_RELEASE(LabelGameTeam);
  CC_SAFE_RELEASE(LabelBtnTip);
  CC_SAFE_RELEASE(BtnGetReward);
}

SEL_MenuHandler TKEnvelopeLayer2Base::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKEnvelopeLayer2Base::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  // Only callbacks requested for this object resolve; menu items and call-func actions never
  // resolve.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onGetRewardBtnClick") {
    // The selector names the pure virtual, so the call reaches the subclass's override.
    return cccontrol_selector(TKEnvelopeLayer2Base::onGetRewardBtnClick);
  }
  return nullptr;
}

SEL_CallFuncN TKEnvelopeLayer2Base::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

bool TKEnvelopeLayer2Base::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  // Any other target or an unknown name returns false; a matched name returns true once it is
  // bound.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "bigBg") bindRetainedMember(bigBg, node);
  else if (name == "envelopeBg") bindRetainedMember(envelopeBg, node);
  else if (name == "smallBg") bindRetainedMember(smallBg, node);
  else if (name == "numBgSp") bindRetainedMember(numBgSp, node);
  else if (name == "rewardBgSp") bindRetainedMember(rewardBgSp, node);
  else if (name == "gem") bindRetainedMember(gem, node);
  else if (name == "LabelTitle") bindRetainedMember(LabelTitle, node);
  else if (name == "LabelContent") bindRetainedMember(LabelContent, node);
  else if (name == "LabelGemNum") bindRetainedMember(LabelGemNum, node);
  else if (name == "LabelRegard") bindRetainedMember(LabelRegard, node);
  else if (name == "LabelGameTeam") bindRetainedMember(LabelGameTeam, node);
  else if (name == "LabelBtnTip") bindRetainedMember(LabelBtnTip, node);
  else if (name == "BtnGetReward") bindRetainedMember(BtnGetReward, node);
  else return false;
  return true;
}

void TKEnvelopeLayer2Base::setStandingTexts() {
  // Each label is null-checked because a layout without it leaves the field null.
  TKLocalization* loc = TKLocalization::sharedLocalization();
  if (LabelTitle != nullptr) LabelTitle->setString(loc->getRawText("AnnouncementTitle"));
  if (LabelRegard != nullptr) LabelRegard->setString(loc->getRawText("EnvelopeRegard"));
  if (LabelGameTeam != nullptr) LabelGameTeam->setString(loc->getRawText("gameName"));
}

}  // namespace TillKeep
