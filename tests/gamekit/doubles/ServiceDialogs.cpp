#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/ServiceDialogs.h"

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& serviceDialogCalls() { return g_calls.calls(); }
void resetServiceDialogs() {
  g_calls.clear();
}
}  // namespace gamekit

namespace TillKeep {

EnvelopeLayer* EnvelopeLayer::shared() {
  static EnvelopeLayer* s_instance = new EnvelopeLayer();
  return s_instance;
}
TKPopup* EnvelopeLayer::getPopup() {
  g_calls.add("EnvelopeLayer::getPopup()");
  return nullptr;
}
void EnvelopeLayer::setBuilding(TKIsoEntity* building) {
  g_calls.add(std::string("EnvelopeLayer::setBuilding(") +
              (building != nullptr ? "building" : "null") + ")");
}

GlobalActivityLayer* GlobalActivityLayer::shared() {
  static GlobalActivityLayer* s_instance = new GlobalActivityLayer();
  return s_instance;
}
TKPopup* GlobalActivityLayer::getPopup() {
  g_calls.add("GlobalActivityLayer::getPopup()");
  return nullptr;
}
void GlobalActivityLayer::setBuilding(TKIsoEntity* building) {
  g_calls.add(std::string("GlobalActivityLayer::setBuilding(") +
              (building != nullptr ? "building" : "null") + ")");
}

}  // namespace TillKeep
