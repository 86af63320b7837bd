// Stand-in until the real class lands.

#include "Ext/TKConfirmLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKConfirmLayer* TKConfirmLayer::shared() {
  static TKConfirmLayer* s_instance = new TKConfirmLayer();
  return s_instance;
}
void TKConfirmLayer::setInfo(const std::string&) { pendingFeature("confirmation dialog"); }
void TKConfirmLayer::setOkTextStr(const std::string&) {}
void TKConfirmLayer::setCancelTextStr(const std::string&) {}
void TKConfirmLayer::setType(const std::string&) {}
void TKConfirmLayer::setOkFunction(engine2d::CCCallFunc*) {}
void TKConfirmLayer::setCancelFunction(engine2d::CCCallFunc*) {}
void TKConfirmLayer::setCloseFunction(engine2d::CCCallFunc*) {}

}  // namespace TillKeep
