#include "NewTutorial/Action2/TKTASetTwink.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKTAConfig.h"
#include "Util/CommUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Shop/ShopUI.h"

namespace TillKeep {

TKTASetTwink* TKTASetTwink::create() {
  auto* a = new TKTASetTwink();
  a->init();
  a->autorelease();
  return a;
}

bool TKTASetTwink::checkAction(std::string arg) { return arg == args; }

void TKTASetTwink::initData(std::string arg) { args = arg; }

void TKTASetTwink::enterAction() {
  if (args.find("ShopUI") != std::string::npos && ShopUI::hasShared()) {
    std::vector<std::string> items;
    CommUtil::splitStr(args, ",", items);
    if (items.size() == 2) {
      ShopUI::shared()->setcurrentItemId(0);
    } else if (items.size() >= 3) {
      // The shop opens on the tab that lists the object; the script's tab
      // number counts only when the object is not listed.
      ShopUI* shop = ShopUI::shared();
      const int itemId = atoi(items[1].c_str());
      const int holding = shop->tabHolding(itemId);
      shop->scrollToItem(holding >= 0 ? holding : atoi(items[2].c_str()), itemId, false);
    }
  }
  if (args == "ClickTips,0") {
    if (ClickTips* menu = ClickTips::peek()) menu->close();
  }
  TKTAConfig::shared()->setAction(args);
}

}  // namespace TillKeep
