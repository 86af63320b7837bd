// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoPastureAnimal.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoPastureAnimal* TKIsoPastureAnimal::create() {
  pendingFeature("pasture animals");
  auto* view = new TKIsoPastureAnimal();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPastureAnimal");
  return view;
}
void TKIsoPastureAnimal::initData(int, int, int, TKEntity* model) { TKIsoEntity::initData(model); }

}  // namespace TillKeep
