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
      ShopUI::shared()->scrollToItem(atoi(items[2].c_str()), atoi(items[1].c_str()), false);
    }
  }
  if (args == "ClickTips,0") {
    if (ClickTips* menu = ClickTips::peek()) menu->close();
  }
  TKTAConfig::shared()->setAction(args);
}

}  // namespace TillKeep
