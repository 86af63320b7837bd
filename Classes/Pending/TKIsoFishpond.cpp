// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoFishpond.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoFishpond* TKIsoFishpond::create() {
  pendingFeature("fishponds");
  auto* view = new TKIsoFishpond();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoFishpond");
  return view;
}

}  // namespace TillKeep
