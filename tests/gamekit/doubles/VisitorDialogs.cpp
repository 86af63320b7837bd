#include "gamekit/doubles/VisitorDialogs.h"

#include <map>
#include <utility>

#include "Model/DAO/TKUserOrder.h"
#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
std::map<int, std::pair<bool, bool>> g_states;
engine2d::CCDictionary* g_added = nullptr;
}  // namespace

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls() { return g_calls.calls(); }
void resetVisitorDialogs() {
  g_calls.clear();
  g_states.clear();
  if (g_added != nullptr) g_added->removeAllObjects();
}
void setOrderState(int dataId, bool ready, bool cooling) { g_states[dataId] = {ready, cooling}; }
}  // namespace gamekit

namespace TillKeep {

TKNpcOrderLayer* TKNpcOrderLayer::shared() {
  static TKNpcOrderLayer* s_instance = new TKNpcOrderLayer();
  return s_instance;
}
void TKNpcOrderLayer::show(TKIsoPlayerNpc* npc) {
  g_calls.add(std::string("TKNpcOrderLayer::show(") + (npc != nullptr ? "npc" : "null") + ")");
}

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

void OrderUtil::getOrderReward() { g_calls.add("OrderUtil::getOrderReward()"); }
bool OrderUtil::isOrderReady(TKUserOrder* order) {
  auto it = g_states.find(order != nullptr ? order->dataId : -1);
  return it != g_states.end() && it->second.first;
}
bool OrderUtil::isCoolOrder(TKUserOrder* order) {
  auto it = g_states.find(order != nullptr ? order->dataId : -1);
  return it != g_states.end() && it->second.second;
}
void OrderUtil::doCompleteAction(engine2d::CCCallFuncO*, int useCash) {
  g_calls.add("OrderUtil::doCompleteAction(" + std::to_string(useCash) + ")");
}
void OrderUtil::finishBack(engine2d::CCObject*) { g_calls.add("OrderUtil::finishBack()"); }

}  // namespace TillKeep
