/*
 * Supplies the default behaviour of the popup base: the lifecycle hooks do nothing and the ccbi
 * resolvers return nothing, so subclasses override only what they bind. readCcbiFile sets the
 * window type, file, tag and container and then shows the popup.
 */
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

#include "Util/UIUtil.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// This runs during construction, so a derived class's override of isModal is not reached here; 1
// marks a modal window.
GameUIFactory::GameUIFactory() : m_windowType(isModal() ? 1 : 0) {}

void GameUIFactory::initialize() {}
void GameUIFactory::purgePopup() {}
void GameUIFactory::onGameTick() {}
void GameUIFactory::onEnterFrame() {}
void GameUIFactory::onNodeLoaded(CCNode*, CCNodeLoader*) {}

SEL_MenuHandler GameUIFactory::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler GameUIFactory::onResolveCCBCCControlSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN GameUIFactory::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

bool GameUIFactory::onAssignCCBMemberVariable(CCObject*, const char*, CCNode*) { return false; }

int GameUIFactory::getWindowType() { return m_windowType; }
void GameUIFactory::setWindowType(int type) { m_windowType = type; }

// The second argument is unused, and a null file name becomes an empty one. Other popups are
// removed before this one is configured, and showPopup runs last so it sees the file name, tag,
// container and modal flag set here.
void GameUIFactory::readCcbiFile(const char* ccbFile, const char*, CCNode* container, int tag,
                                 int windowType, bool clearOthers) {
  m_windowType = windowType;
  if (clearOthers) UIUtil::removePopupChildren(true, true);
  m_bModal = windowType == 1;
  setCCBFileName(ccbFile != nullptr ? ccbFile : "");
  setPopupTag(tag);
  setParentContainer(container);
  showPopup();
}

void GameUIFactory::onCloseButtonClick(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep
