// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoTrain.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoTrain* TKIsoTrain::create() {
  pendingFeature("train");
  auto* view = new TKIsoTrain();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoTrain");
  return view;
}

}  // namespace TillKeep
