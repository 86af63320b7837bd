/*
 * Makes fishpond views, initialized and autoreleased, noting each as created; no class name is
 * set.
 */
#include "View/Iso/TKIsoFishpond.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoFishpond* TKIsoFishpond::create() {
  auto* view = new TKIsoFishpond();
  view->init();
  view->autorelease();
  gamekit::noteViewCreated("TKIsoFishpond");
  return view;
}

}  // namespace TillKeep
