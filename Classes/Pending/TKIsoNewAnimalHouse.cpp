// Stand-in until the real view lands: a plain map object that draws nothing.

#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoNewAnimalHouse* TKIsoNewAnimalHouse::create() {
  pendingFeature("zoo animal house");
  auto* view = new TKIsoNewAnimalHouse();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoNewAnimalHouse");
  return view;
}
TKNewAnimalHouse* TKIsoNewAnimalHouse::getHouseModel() { return nullptr; }

}  // namespace TillKeep
