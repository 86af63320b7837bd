#include "gamekit/doubles/TKRechargeLayer.h"

namespace {
int g_openings = 0;
}

namespace gamekit {
int rechargeCashOpenings() { return g_openings; }
void resetRechargeLayer() { g_openings = 0; }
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

void TKRechargeLayer::initialize() {}
void TKRechargeLayer::purgePopup() {}
bool TKRechargeLayer::onAssignCCBMemberVariable(engine2d::CCObject*, const char*,
                                                engine2d::CCNode*) {
  return false;
}

}  // namespace TillKeep
