// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoUnmoveable.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoUnmoveable* TKIsoUnmoveable::create() {
  pendingFeature("service buildings");
  auto* view = new TKIsoUnmoveable();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoUnmoveable");
  return view;
}
void TKIsoUnmoveable::initDataById(int) {}

}  // namespace TillKeep
