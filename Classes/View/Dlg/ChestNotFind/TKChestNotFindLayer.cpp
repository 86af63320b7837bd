/*
 * Shows a single shared notice popup built from "chestNotFindLayer.ccbi". shared() creates it on
 * first use. The layout loader binds the one info label and the close button, and each activation
 * refills that label with localized text fitted to its bounds. The instance lasts until purgePopup
 * drops the reference taken at creation, or until it is destroyed. Either one clears the static
 * pointer, so the next shared() builds a fresh instance.
 */
#include "View/Dlg/ChestNotFind/TKChestNotFindLayer.h"

#include <string>

#include "Ext/TKLocalization.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKChestNotFindLayer* TKChestNotFindLayer::m_pObjManager = nullptr;

TKChestNotFindLayer* TKChestNotFindLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKChestNotFindLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKChestNotFindLayer::TKChestNotFindLayer() {
  setCCBFileName("chestNotFindLayer.ccbi");
  setPopupTag(2456);
  setClassName("TKChestNotFindLayer");
}

// The pointer is cleared only when it still names this object, so a newer instance stays
// registered.
TKChestNotFindLayer::~TKChestNotFindLayer() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(m_notFindInfo);
}

bool TKChestNotFindLayer::init() { return true; }

void TKChestNotFindLayer::purgePopup() {
  // A second purge, or a purge on an instance that is no longer the shared one, does nothing, so
  // the creation reference is released once.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

void TKChestNotFindLayer::initialize() {}

// Runs on every show, so the text follows the current localization. With no bound label it does
// nothing.
void TKChestNotFindLayer::onActive() {
  if (m_notFindInfo == nullptr) return;
  m_notFindInfo->setFontSize(26);
  UIUtil::fitLabelText(
      m_notFindInfo, TKLocalization::sharedLocalization()->getRawText("ShepherdDogInfo3"), false);
}

bool TKChestNotFindLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  // Any other member name is refused here rather than passed to the base class.
  if (std::string(memberName) != "m_notFindInfo") return false;
  bindRetainedMember(m_notFindInfo, node);
  return true;
}

SEL_CCControlHandler TKChestNotFindLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClose") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

}  // namespace TillKeep
