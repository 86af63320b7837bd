/*
 * Makes pet-house views, initialized and autoreleased, under class name TKIsoPetHouse, noting each
 * as created.
 */
#include "View/Iso/TKIsoPetHouse.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoPetHouse* TKIsoPetHouse::create() {
  auto* view = new TKIsoPetHouse();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoPetHouse");
  gamekit::noteViewCreated("TKIsoPetHouse");
  return view;
}

}  // namespace TillKeep
