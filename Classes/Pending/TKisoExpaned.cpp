// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKisoExpaned.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKisoExpaned* TKisoExpaned::create() {
  pendingFeature("expansion patches");
  auto* view = new TKisoExpaned();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKisoExpaned");
  return view;
}

}  // namespace TillKeep
