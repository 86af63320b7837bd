/*
 * Makes mine views, initialized and autoreleased, under the class name TKIsoMine, and notes each
 * one in the shared record of created views.
 */
#include "View/Iso/TKIsoMine.h"

#include "Model/TKModelRows.h"
#include "Model/TKUnmoveable.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoMine* TKIsoMine::create() {
  auto* view = new TKIsoMine();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoMine");
  gamekit::noteViewCreated("TKIsoMine");
  return view;
}

}  // namespace TillKeep
