// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoActivityGarbage.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoActivityGarbage* TKIsoActivityGarbage::create() {
  pendingFeature("event mushroom trees");
  auto* view = new TKIsoActivityGarbage();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoActivityGarbage");
  return view;
}
engine2d::CCPoint TKIsoActivityGarbage::getActivityGarbagePosition() {
  return engine2d::CCPoint(0, 0);
}

}  // namespace TillKeep
