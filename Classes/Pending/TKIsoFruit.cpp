// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoFruit.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoFruit* TKIsoFruit::create() {
  pendingFeature("fruit trees");
  auto* view = new TKIsoFruit();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoFruit");
  return view;
}

}  // namespace TillKeep
