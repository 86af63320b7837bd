/*
 * Opens the shop for a "showTwink" step. On a later call, once the shop is on screen, it scrolls
 * the shop to the item given in the argument.
 */
#include "NewTutorial/Action2/TKTAShowTwink.h"

#include <cstdlib>
#include <vector>

#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopUI.h"

namespace TillKeep {

namespace {
bool shopOnScreen() { return ShopUI::hasShared() && ShopUI::shared()->getParent() != nullptr; }
}  // namespace

TKTAShowTwink* TKTAShowTwink::create() {
  auto* a = new TKTAShowTwink();
  a->init();
  a->autorelease();
  return a;
}

// Returns true to wait while the cursor is dragged. While the shop is off screen, shownArgs is
// cleared so that reopening the shop scrolls it again.
bool TKTAShowTwink::checkAction(std::string) {
  if (UIUtil::getCursorDragging()) return true;
  if (!shopOnScreen()) shownArgs.clear();
  return false;
}

void TKTAShowTwink::initData(std::string arg) { args = arg; }

void TKTAShowTwink::enterAction() {
  if (shopOnScreen()) {
    if (!shownArgs.empty() && shownArgs == args) return;
    std::vector<std::string> items;
    CommUtil::splitStr(args, ",", items);
    if (items.size() < 3) return;
    shownArgs = args;
    // The third field is passed first and the second field next. For example, "x,5,2" calls
    // scrollToItem(2, 5, false); the first field is never read.
    ShopUI::shared()->scrollToItem(atoi(items[2].c_str()), atoi(items[1].c_str()), false);
    return;
  }
  TKPopupManager::shared()->showPopup(ShopUI::shared(), false, nullptr, nullptr, true);
}

}  // namespace TillKeep
