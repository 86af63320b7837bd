// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoWorkshop.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoWorkshop* TKIsoWorkshop::create() {
  pendingFeature("workshops");
  auto* view = new TKIsoWorkshop();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoWorkshop");
  return view;
}
int TKIsoWorkshop::getAllProductTotalTime() { return 0; }

}  // namespace TillKeep
