/*
 * Makes TKIsoUnmoveable2 views and notes each one as created. initDataById records the item id in
 * the world doubles' animal-zone list. It then binds the view to a new unmoveable model filled
 * from that building row.
 */
#include "View/Iso/TKIsoUnmoveable2.h"

#include "Model/TKModelRows.h"
#include "Model/TKUnmoveable.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoUnmoveable2* TKIsoUnmoveable2::create() {
  auto* view = new TKIsoUnmoveable2();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoUnmoveable2");
  gamekit::noteViewCreated("TKIsoUnmoveable2");
  return view;
}

// Bound to a model of the building's row, placed from its "iso_pos".
void TKIsoUnmoveable2::initDataById(int itemId) {
  gamekit::worldDoubles().animalZoneIds.push_back(itemId);
  // The model is bound through the base initData, which retains it.
  TKUnmoveable* model = TKUnmoveable::create();
  model->setData(TKModelRows::building(itemId));
  initData(model);
}

// Does nothing.
void TKIsoUnmoveable2::doLapsAction(const GridPoint&) {}

}  // namespace TillKeep
