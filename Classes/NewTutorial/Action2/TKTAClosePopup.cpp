/*
 * A tutorial action that closes every popup through the popup manager, but only when its argument
 * is exactly "All". checkAction always reports false.
 */
#include "NewTutorial/Action2/TKTAClosePopup.h"

#include "Ext/TKPopupManager.h"

namespace TillKeep {

TKTAClosePopup* TKTAClosePopup::create() {
  auto* a = new TKTAClosePopup();
  a->init();
  a->autorelease();
  return a;
}

bool TKTAClosePopup::checkAction(std::string) { return false; }

void TKTAClosePopup::initData(std::string arg) { args = arg; }

void TKTAClosePopup::enterAction() {
  if (args == "All") TKPopupManager::shared()->closeAll();
}

}  // namespace TillKeep
