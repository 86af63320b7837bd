/*
 * Makes train views, initialized and autoreleased, under the class name TKIsoTrain, and notes each
 * one in the shared record of created views.
 */
#include "View/Iso/TKIsoTrain.h"

#include "Model/TKModelRows.h"
#include "Model/TKUnmoveable.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoTrain* TKIsoTrain::create() {
  auto* view = new TKIsoTrain();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoTrain");
  gamekit::noteViewCreated("TKIsoTrain");
  return view;
}

}  // namespace TillKeep
