// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoWishingWell.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoWishingWell* TKIsoWishingWell::create() {
  pendingFeature("wishing well");
  auto* view = new TKIsoWishingWell();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoWishingWell");
  return view;
}

}  // namespace TillKeep
