// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoMine.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoMine* TKIsoMine::create() {
  pendingFeature("mine");
  auto* view = new TKIsoMine();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoMine");
  return view;
}

}  // namespace TillKeep
