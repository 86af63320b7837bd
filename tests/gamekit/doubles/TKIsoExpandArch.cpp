/*
 * Makes expansion-arch views, initialized and autoreleased, under the class name TKIsoExpandArch,
 * and notes each one in the shared record of created views.
 */
#include "View/Iso/TKIsoExpandArch.h"

#include "Model/TKModelRows.h"
#include "Model/TKUnmoveable.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoExpandArch* TKIsoExpandArch::create() {
  auto* view = new TKIsoExpandArch();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoExpandArch");
  gamekit::noteViewCreated("TKIsoExpandArch");
  return view;
}

}  // namespace TillKeep
