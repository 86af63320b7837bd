/*
 * Makes garbage views under the class name TKIsoActivityGarbage and hands out their positions from
 * a queue of cells that the test fills.
 */
#include "View/Iso/TKIsoActivityGarbage.h"
#include "gamekit/doubles/WorldDoubles.h"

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
engine2d::CCPoint TKIsoActivityGarbage::getActivityGarbagePosition() {
  gamekit::WorldDoubles& doubles = gamekit::worldDoubles();
  // Every call is counted, including calls made when the queue is empty.
  ++doubles.garbageCellsDrawn;
  // With no cells queued, every call answers cell (1,1).
  if (doubles.garbageCells.empty()) return engine2d::CCPoint(1, 1);
  engine2d::CCPoint cell = doubles.garbageCells.front();
  doubles.garbageCells.pop_front();
  return cell;
}

}  // namespace TillKeep
