/*
 * Builds the page for the double rewards on orders. newNpcOrderActivity loads the layout into the
 * board's content layer, and initialize fills the labels from localized texts and controller end
 * times. By default the page shows the visitors' order event. While isOrderCarDoubleReward holds,
 * it swaps in the truck-order picture, a second description, that event's own end time and a third
 * text. Of the control selectors, only the link button's resolves.
 */
#include "View/Dlg/GlobalActivity/NpcOrderActivity.h"

#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Support/TKUtilies.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

}  // namespace

// Passed to TKUtilies::fbShowFansWall by onLinkBtnClick.
const char* const NpcOrderActivity::kFanPageUrl = "https://www.facebook.com/TillKeepFarm";

NpcOrderActivity* NpcOrderActivity::create() {
  auto* page = new NpcOrderActivity();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool NpcOrderActivity::init() { return GameUIFactory::init(); }

NpcOrderActivity::~NpcOrderActivity() {
  CC_SAFE_RELEASE(m_activityTitleTF);
  CC_SAFE_RELEASE(m_activityDetailTF);
  CC_SAFE_RELEASE(m_activityDetailTF2);
  CC_SAFE_RELEASE(m_leftTimeTF);
  CC_SAFE_RELEASE(m_activityTimeTF);
  CC_SAFE_RELEASE(m_activityImg);
  CC_SAFE_RELEASE(m_linkBtn);
}

void NpcOrderActivity::newNpcOrderActivity(CCLayer* layer) {
  readCcbiFile("npcOrderActivity.ccbi", "NpcOrderActivity", layer, GlobalActivityLayer::kPopupTag,
               0, false);
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

SEL_MenuHandler NpcOrderActivity::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler NpcOrderActivity::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  // Only "onLinkBtnClick", asked for this page, resolves; every other name gets null.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onLinkBtnClick") {
    return cccontrol_selector(NpcOrderActivity::onLinkBtnClick);
  }
  return nullptr;
}

bool NpcOrderActivity::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_activityTitleTF") return bindTypedMember(m_activityTitleTF, node);
  if (name == "m_activityDetailTF") return bindTypedMember(m_activityDetailTF, node);
  if (name == "m_activityDetailTF2") return bindTypedMember(m_activityDetailTF2, node);
  if (name == "m_leftTimeTF") return bindTypedMember(m_leftTimeTF, node);
  if (name == "m_activityTimeTF") return bindTypedMember(m_activityTimeTF, node);
  if (name == "m_activityImg") return bindTypedMember(m_activityImg, node);
  if (name == "m_linkBtn") return bindTypedMember(m_linkBtn, node);
  return false;
}

void NpcOrderActivity::initialize() {
  TKGlobalActivityController* state = TKGlobalActivityController::shared();
  fit(m_activityTitleTF, text("EventNpc_Title"));
  fit(m_activityDetailTF, text("EventNpc_Text"));
  fit(m_leftTimeTF, text("SpecialLbTime"));
  // Hidden on every initialize, so its handler can run only if other code shows the button again.
  if (m_linkBtn != nullptr) m_linkBtn->setVisible(false);
  // Default time from getEndTime; the truck-order branch overwrites it below.
  fit(m_activityTimeTF, state->getLeftTime(state->getEndTime()));
  // Without the truck-order double reward, the page stays on the default texts and time.
  if (!state->isOrderCarDoubleReward()) return;
  if (m_activityImg != nullptr) {
    // A missing frame leaves the layout's image unchanged.
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("orderCarDouble.png")) {
      m_activityImg->initWithSpriteFrame(frame);
    }
  }
  // Set directly, without fitLabelText's fitting to the label size.
  if (m_activityDetailTF != nullptr) m_activityDetailTF->setString(text("EventNpc_Text2").c_str());
  // Replaces the time written above with the truck-order event's end time.
  fit(m_activityTimeTF, state->getLeftTime(state->getOrderCarEndTime()));
  fit(m_activityDetailTF2, text("EventNpc_Text3"));
}

void NpcOrderActivity::onLinkBtnClick(CCObject*, unsigned int) {
  TKUtilies::fbShowFansWall(kFanPageUrl);
}

}  // namespace TillKeep
