// Inactive stand-in of the recharge dialog until it lands: there is no
// dialog to open. Says so once.
#include "View/Dlg/Recharge/TKRechargeLayer.h"

namespace TillKeep {

TKRechargeLayer* TKRechargeLayer::shared() {
  static TKRechargeLayer* s_dialog = new TKRechargeLayer();
  return s_dialog;
}

TKRechargeLayer* TKRechargeLayer::setShowCash() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKRechargeLayer: not built yet; no recharge dialog");
  }
  return nullptr;
}

TKRechargeLayer* TKRechargeLayer::setShowCoin() { return setShowCash(); }
TKRechargeLayer* TKRechargeLayer::setTabIndex(int) { return setShowCash(); }
TKRechargeLayer* TKRechargeLayer::setisOpenInGui(bool) { return this; }
void TKRechargeLayer::showLackCoin(int) { shared()->setShowCash(); }

void TKRechargeLayer::initialize() {}
void TKRechargeLayer::purgePopup() {}
bool TKRechargeLayer::onAssignCCBMemberVariable(engine2d::CCObject*, const char*,
                                                engine2d::CCNode*) {
  return false;
}

}  // namespace TillKeep
