/*
 * Shows a page about the peddler with a title, and its OK button opens the peddler's greeting
 * again through TKPeddlersManager. The title is bound from the layout and fitted to its localized
 * text each time the page becomes active.
 */
#include "View/Dlg/Peddler/TKPeddlerIntroLayer.h"

#include <string>

#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Shared page, created lazily and cleared by purgePopup() or the destructor.
TKPeddlerIntroLayer* TKPeddlerIntroLayer::s_shared = nullptr;

TKPeddlerIntroLayer* TKPeddlerIntroLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKPeddlerIntroLayer();
    s_shared->init();
  }
  return s_shared;
}

TKPeddlerIntroLayer::TKPeddlerIntroLayer() {
  setCCBFileName("peddlerIntroLayer.ccbi");
  setPopupTag(2466);
  setClassName("TKPeddlerIntroLayer");
}

TKPeddlerIntroLayer::~TKPeddlerIntroLayer() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_Title);
}

// Only the current shared instance releases itself.
void TKPeddlerIntroLayer::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKPeddlerIntroLayer::initialize() {}

// Only "m_Title" is bound, and any other member name returns false.
bool TKPeddlerIntroLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr || std::string(memberName) != "m_Title") {
    return false;
  }
  bindRetainedMember(m_Title, node);
  return true;
}

SEL_CCControlHandler TKPeddlerIntroLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onOkBtnClick") {
    return cccontrol_selector(TKPeddlerIntroLayer::onOkBtnClick);
  }
  return nullptr;
}

// Runs on every activation, so a change of language shows the next time the page opens.
void TKPeddlerIntroLayer::onActive() {
  if (m_Title != nullptr) {
    UIUtil::fitlabelForHeight(m_Title,
                              TKLocalization::sharedLocalization()->getRawText("peddlerIntro_title"));
  }
}

void TKPeddlerIntroLayer::onOkBtnClick(CCObject*, unsigned int) {
  TKPeddlersManager::shared()->openBeginPopup();
}

}  // namespace TillKeep
