/*
 * Keeps one lazily built instance of the special-tree introduction popup. shared() creates and
 * initializes it on first use, and the constructor sets its layout file, popup tag and class name.
 * initialize() sets the intro lock in static data to 1. purgePopup() and the destructor clear the
 * shared pointer, so the next shared() builds a new popup.
 */
#include "View/Dlg/SpeTree/TKSpeTreePop.h"

#include <string>

#include "Util/Conf/TKStaticData.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKSpeTreePop* TKSpeTreePop::m_pObjManager = nullptr;

TKSpeTreePop* TKSpeTreePop::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKSpeTreePop();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKSpeTreePop::TKSpeTreePop() {
  setCCBFileName("speTreeIntroPop.ccbi");
  setPopupTag(2455);
  setClassName("TKSpeTreePop");
}

TKSpeTreePop::~TKSpeTreePop() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

bool TKSpeTreePop::init() { return true; }

void TKSpeTreePop::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Both introductions share the one "read" mark.
void TKSpeTreePop::initialize() { TKStaticData::shared()->setSpeTreeIntroLock(1); }

void TKSpeTreePop::onActive() {}

SEL_CCControlHandler TKSpeTreePop::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  // Only the layout's onClose name is wired, to the base class close handler; every other name
  // resolves to null.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClose") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

}  // namespace TillKeep
