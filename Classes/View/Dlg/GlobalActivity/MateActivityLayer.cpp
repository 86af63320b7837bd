/*
 * Builds the animal-mate information page: newMateActivity loads the layout into the board's
 * content layer, layout loading binds the labels by name, and initialize fills the title, the
 * description, a time caption and the time left until getMateEndTime. The time text is computed
 * once per initialize call, so it does not count down while the page is shown.
 */
#include "View/Dlg/GlobalActivity/MateActivityLayer.h"

#include <string>

#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

MateActivityLayer* MateActivityLayer::create() {
  auto* page = new MateActivityLayer();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool MateActivityLayer::init() { return GameUIFactory::init(); }

// Releases the nodes bound by onAssignCCBMemberVariable; each may still be null.
MateActivityLayer::~MateActivityLayer() {
  CC_SAFE_RELEASE(m_activityTitleTF);
  CC_SAFE_RELEASE(m_activityDetailTF);
  CC_SAFE_RELEASE(m_leftTimeTF);
  CC_SAFE_RELEASE(m_activityTimeTF);
  CC_SAFE_RELEASE(m_activityImg);
}

void MateActivityLayer::newMateActivity(CCLayer* layer) {
  readCcbiFile("mateActivityLayer.ccbi", "MateActivityLayer", layer,
               GlobalActivityLayer::kPopupTag, 0, false);
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

bool MateActivityLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Only this page's own names are bound; any other name returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_activityTitleTF") return bindTypedMember(m_activityTitleTF, node);
  if (name == "m_activityDetailTF") return bindTypedMember(m_activityDetailTF, node);
  if (name == "m_leftTimeTF") return bindTypedMember(m_leftTimeTF, node);
  if (name == "m_activityTimeTF") return bindTypedMember(m_activityTimeTF, node);
  if (name == "m_activityImg") return bindTypedMember(m_activityImg, node);
  return false;
}

void MateActivityLayer::initialize() {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  TKGlobalActivityController* state = TKGlobalActivityController::shared();
  // Pairs each label with its text so that one null check in the loop covers them all; every value
  // is computed even when its label is missing.
  const struct {
    CCLabelTTF* label;
    std::string value;
  } labels[] = {{m_activityTitleTF, texts->getRawText("mateBoardTitle")},
                {m_activityDetailTF, texts->getRawText("mateIntroInfo")},
                {m_leftTimeTF, texts->getRawText("SpecialLbTime")},
                {m_activityTimeTF, state->getLeftTime(state->getMateEndTime())}};
  for (const auto& l : labels) {
    if (l.label != nullptr) UIUtil::fitLabelText(l.label, l.value, false);
  }
}

}  // namespace TillKeep
