// Inactive stand-in of the confirmation dialog (the UI framework builds it).
#include "Ext/TKConfirmLayer.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
// notBuilt reads this flag and sets it to true after the first log, so later calls to shared()
// write nothing.
bool s_said = false;
}  // namespace

// Every call returns the same layer, made on the first call; notBuilt runs on each call but logs
// only the first time.
TKConfirmLayer* TKConfirmLayer::shared() {
  static TKConfirmLayer* s_layer = new TKConfirmLayer();
  pending::notBuilt(&s_said, "TKConfirmLayer");
  return s_layer;
}

// Every setter drops its argument, so the OK, cancel and close callbacks are never stored or run.
void TKConfirmLayer::setInfo(const std::string&) {}
void TKConfirmLayer::setOkTextStr(const std::string&) {}
void TKConfirmLayer::setCancelTextStr(const std::string&) {}
void TKConfirmLayer::setType(const std::string&) {}
void TKConfirmLayer::setOkFunction(engine2d::CCCallFunc*) {}
void TKConfirmLayer::setCancelFunction(engine2d::CCCallFunc*) {}
void TKConfirmLayer::setCloseFunction(engine2d::CCCallFunc*) {}

}  // namespace TillKeep
