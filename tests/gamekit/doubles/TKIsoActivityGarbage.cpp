#include "View/Iso/TKIsoActivityGarbage.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoActivityGarbage* TKIsoActivityGarbage::create() {
  auto* view = new TKIsoActivityGarbage();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoActivityGarbage");
  gamekit::noteViewCreated("TKIsoActivityGarbage");
  return view;
}

}  // namespace TillKeep
