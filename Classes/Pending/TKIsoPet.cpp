// Stand-in until the pets land: a plain map object that draws nothing, and
// no animal comes to play.

#include "View/Iso/TKIsoPet.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoPet* TKIsoPet::create() {
  pendingFeature("pets");
  auto* view = new TKIsoPet();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPet");
  return view;
}
void TKIsoPet::initCursor(int) {}
void TKIsoPet::runToPlay(const std::string&, int) { pendingFeature("pets"); }
void TKIsoPet::runToBoatPlay(const std::string&, int) { pendingFeature("pets"); }

}  // namespace TillKeep
