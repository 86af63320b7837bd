// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoPetHouse.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoPetHouse* TKIsoPetHouse::create() {
  pendingFeature("pet houses");
  auto* view = new TKIsoPetHouse();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPetHouse");
  return view;
}

}  // namespace TillKeep
