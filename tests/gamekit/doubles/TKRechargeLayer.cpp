/*
 * Double for the recharge dialog: setShowCash counts openings and returns the shared dialog so
 * chained calls keep working, and showLackCoin appends each shortfall. The popup hooks are empty,
 * so nothing is loaded or shown.
 */
#include "gamekit/doubles/TKRechargeLayer.h"

namespace {
int g_openings = 0;
}  // namespace

namespace gamekit {
int rechargeCashOpenings() { return g_openings; }
// A function-local static, so the vector exists on first use; tests may also edit it through the
// returned reference.
std::vector<int>& lackCoinOffers() {
  static std::vector<int> offers;
  return offers;
}
void resetRechargeLayer() {
  g_openings = 0;
  lackCoinOffers().clear();
}
}  // namespace gamekit

namespace TillKeep {

TKRechargeLayer* TKRechargeLayer::shared() {
  static TKRechargeLayer* s_dialog = new TKRechargeLayer();
  return s_dialog;
}

TKRechargeLayer* TKRechargeLayer::setShowCash() {
  ++g_openings;
  return this;
}

void TKRechargeLayer::showLackCoin(int missing) { gamekit::lackCoinOffers().push_back(missing); }

void TKRechargeLayer::initialize() {}
void TKRechargeLayer::purgePopup() {}
// Returns false for every member name, so no layout member is bound.
bool TKRechargeLayer::onAssignCCBMemberVariable(engine2d::CCObject*, const char*,
                                                engine2d::CCNode*) {
  return false;
}

}  // namespace TillKeep
