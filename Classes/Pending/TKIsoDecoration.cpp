// Stand-in until decorations land: a bare map object without a look, so
// that the developer panel's purchases have a view to place.

#include "View/Iso/TKIsoDecoration.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoDecoration* TKIsoDecoration::create() {
  pendingFeature("decorations");
  auto* view = new TKIsoDecoration();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoDecoration");
  return view;
}

}  // namespace TillKeep
