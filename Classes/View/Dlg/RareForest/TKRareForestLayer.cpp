/*
 * Shows the rare forest introduction as a singleton popup created on first use. initialize marks
 * the introduction as read, and the only button resolves to the base class's close handler.
 * purgePopup clears the static pointer and releases the reference made by new.
 */
#include "View/Dlg/RareForest/TKRareForestLayer.h"

#include <string>

#include "Util/Conf/TKStaticData.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKRareForestLayer* TKRareForestLayer::m_pObjManager = nullptr;

TKRareForestLayer* TKRareForestLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKRareForestLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKRareForestLayer::TKRareForestLayer() {
  setCCBFileName("speForestIntroPop.ccbi");
  setPopupTag(2456);
  setClassName("TKRareForestLayer");
}

TKRareForestLayer::~TKRareForestLayer() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

// Returns true without further setup, so shared() does nothing beyond the constructor's ccbi name,
// tag and class name.
bool TKRareForestLayer::init() { return true; }

// Only the current singleton releases itself, after dropping the static pointer.
void TKRareForestLayer::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Both introductions share the one "read" mark.
void TKRareForestLayer::initialize() { TKStaticData::shared()->setSpeTreeIntroLock(1); }

void TKRareForestLayer::onActive() {}

// "onClose" is the only name resolved; any other name gets null.
SEL_CCControlHandler TKRareForestLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClose") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

}  // namespace TillKeep
