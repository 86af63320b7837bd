// Stand-in until the real view lands: a plain map object that draws nothing.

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

}  // namespace TillKeep
