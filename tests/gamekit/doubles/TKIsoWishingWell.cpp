/*
 * Factory double for the wishing-well view: create makes the view, runs init, puts it in the
 * autorelease pool, sets its class name and reports it to gamekit::noteViewCreated.
 */
#include "View/Iso/TKIsoWishingWell.h"

#include "Model/TKModelRows.h"
#include "Model/TKUnmoveable.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoWishingWell* TKIsoWishingWell::create() {
  auto* view = new TKIsoWishingWell();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoWishingWell");
  gamekit::noteViewCreated("TKIsoWishingWell");
  return view;
}

}  // namespace TillKeep
