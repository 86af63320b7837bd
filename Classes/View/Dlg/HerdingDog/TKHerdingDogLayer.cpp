/*
 * Shows the herding-dog information dialog through one lazily made instance loaded from a layout
 * file. The layout loader hands the named nodes to onAssignCCBMemberVariable, which retains them,
 * and asks onResolveCCBCCControlSelector for the close control. Each onActive fills the texts from
 * the localization table, plays the bark and rebuilds the dog. purgePopup drops the shared
 * instance and releases it, and the destructor releases the retained nodes.
 */
#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"

#include <string>

#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKPetNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The instance shared() hands out; purgePopup and the destructor both clear it so shared() makes a
// fresh dialog next time.
TKHerdingDogLayer* s_dialog = nullptr;

// The herding dog's skeleton (its animal row's name).
const char* const kDogSkin = "herding dog";

// A missing label is skipped, and a missing localized text becomes an empty string, so the fitting
// call always gets a valid string.
void fillText(CCLabelTTF* label, const char* key) {
  if (label == nullptr) return;
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  UIUtil::fitlabelForHeight(label, raw != nullptr ? raw : "");
}

}  // namespace

TKHerdingDogLayer* TKHerdingDogLayer::shared() {
  if (s_dialog == nullptr) s_dialog = new TKHerdingDogLayer();
  return s_dialog;
}

TKHerdingDogLayer::TKHerdingDogLayer() {
  setCCBFileName("HerdingDogLayer.ccbi");
  setClassName("TKHerdingDogLayer");
  setPopupTag(kTag);
}

TKHerdingDogLayer::~TKHerdingDogLayer() {
  if (s_dialog == this) s_dialog = nullptr;
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(m_ShepherdDogInfo1);
  CC_SAFE_RELEASE(m_ShepherdDogInfo2);
  CC_SAFE_RELEASE(dogLayer);
}

void TKHerdingDogLayer::purgePopup() {
  // Only the current shared instance releases itself, so a second call, or a call on another
  // instance, releases nothing.
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

bool TKHerdingDogLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Any other target or name answers false, and nothing is bound for it.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "titleTF") {
    bindRetainedMember(titleTF, node);
  } else if (name == "m_ShepherdDogInfo1") {
    bindRetainedMember(m_ShepherdDogInfo1, node);
  } else if (name == "m_ShepherdDogInfo2") {
    bindRetainedMember(m_ShepherdDogInfo2, node);
  } else if (name == "dogLayer") {
    bindRetainedMember(dogLayer, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKHerdingDogLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // "onClose" is the only name resolved, and it goes to the base class's close handler.
  if (std::string(name) == "onClose") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

void TKHerdingDogLayer::onActive() {
  fillText(titleTF, "ShepherdDogTitle");
  fillText(m_ShepherdDogInfo1, "ShepherdDogInfo1");
  fillText(m_ShepherdDogInfo2, "ShepherdDogInfo2");
  TKAudioEngine::shared()->playEffect("HerdingDog", false);
  if (dogLayer == nullptr) return;
  // Cleared first, so each activation holds exactly one dog rather than one more per opening.
  dogLayer->removeAllChildrenWithCleanup(true);
  if (TKPetNode* dog = TKPetNode::create()) {
    dog->setState("", kDogSkin, 5, true, nullptr);
    dog->setScale(1.5f);
    dogLayer->addChild(dog);
  }
}

}  // namespace TillKeep
