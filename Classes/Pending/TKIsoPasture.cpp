// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoPasture.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoPasture* TKIsoPasture::create() {
  pendingFeature("pastures");
  auto* view = new TKIsoPasture();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPasture");
  return view;
}

}  // namespace TillKeep
