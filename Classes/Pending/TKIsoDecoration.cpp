// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoDecoration.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoDecoration* TKIsoDecoration::create() {
  pendingFeature("decorations");
  auto* view = new TKIsoDecoration();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoDecoration");
  return view;
}

}  // namespace TillKeep
