// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoGarbage.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoGarbage* TKIsoGarbage::create() {
  pendingFeature("obstacles");
  auto* view = new TKIsoGarbage();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoGarbage");
  return view;
}

}  // namespace TillKeep
