#include "gamekit/doubles/VisitorDialogs.h"

#include <map>
#include <utility>

#include "Model/DAO/TKUserOrder.h"
#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
engine2d::CCDictionary* g_added = nullptr;
}  // namespace

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls() { return g_calls.calls(); }
void resetVisitorDialogs() {
  g_calls.clear();
  if (g_added != nullptr) g_added->removeAllObjects();
}
}  // namespace gamekit

namespace TillKeep {

void TKGrowthFundLayer::show(TKIsoPlayerNpc* banker) {
  g_calls.add(std::string("TKGrowthFundLayer::show(") + (banker != nullptr ? "npc" : "null") + ")");
}

OrderCarLayer* OrderCarLayer::shared() {
  static OrderCarLayer* s_instance = new OrderCarLayer();
  return s_instance;
}
void OrderCarLayer::setbuilding(TKIsoEntity* building) {
  g_calls.add(std::string("OrderCarLayer::setbuilding(") +
              (building != nullptr ? "building" : "null") + ")");
}
TKPopup* OrderCarLayer::getPopup() { return nullptr; }
void OrderCarLayer::updateSendBtnEnable(bool enable) {
  g_calls.add(std::string("OrderCarLayer::updateSendBtnEnable(") + (enable ? "true" : "false") +
              ")");
}
void OrderCarLayer::onGameTick() {}
engine2d::CCDictionary* OrderCarLayer::getAddNewSuc() {
  if (g_added == nullptr) {
    g_added = new engine2d::CCDictionary();
  }
  return g_added;
}

}  // namespace TillKeep
