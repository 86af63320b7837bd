// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoExpandArch.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoExpandArch* TKIsoExpandArch::create() {
  pendingFeature("expansion arches");
  auto* view = new TKIsoExpandArch();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoExpandArch");
  return view;
}

}  // namespace TillKeep
