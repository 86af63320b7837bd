// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoUnmoveable2.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoUnmoveable2* TKIsoUnmoveable2::create() {
  pendingFeature("animal zone buildings");
  auto* view = new TKIsoUnmoveable2();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoUnmoveable2");
  return view;
}
void TKIsoUnmoveable2::initDataById(int) {}
void TKIsoUnmoveable2::doLapsAction(const GridPoint&) { pendingFeature("animal zone laps"); }

}  // namespace TillKeep
