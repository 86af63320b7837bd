/*
 * Keeps one lazily built instance of the special-forest introduction popup. shared() creates and
 * initializes it on first use, and the constructor sets its layout file, popup tag and class name.
 * initialize() sets the special-tree intro lock in static data to 1. purgePopup() and the
 * destructor clear the shared pointer, so the next shared() call builds a fresh popup.
 */
#include "View/Dlg/SpecialForest/TKSpecialForestLayer.h"

#include <string>

#include "Util/Conf/TKStaticData.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKSpecialForestLayer* TKSpecialForestLayer::m_pObjManager = nullptr;

TKSpecialForestLayer* TKSpecialForestLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKSpecialForestLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKSpecialForestLayer::TKSpecialForestLayer() {
  setCCBFileName("speForestIntroPop.ccbi");
  setPopupTag(2456);
  setClassName("TKSpecialForestLayer");
}

TKSpecialForestLayer::~TKSpecialForestLayer() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

bool TKSpecialForestLayer::init() { return true; }

void TKSpecialForestLayer::purgePopup() {
  // A purge from an instance that is no longer the shared one does nothing, so it cannot release
  // the popup that shared() now hands out.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Both introductions share the one "read" mark.
void TKSpecialForestLayer::initialize() { TKStaticData::shared()->setSpeTreeIntroLock(1); }

void TKSpecialForestLayer::onActive() {}

SEL_CCControlHandler TKSpecialForestLayer::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClose") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

}  // namespace TillKeep
