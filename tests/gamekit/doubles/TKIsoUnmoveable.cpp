#include "View/Iso/TKIsoUnmoveable.h"

#include "Model/TKModelRows.h"
#include "Model/TKUnmoveable.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoUnmoveable* TKIsoUnmoveable::create() {
  auto* view = new TKIsoUnmoveable();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoUnmoveable");
  gamekit::noteViewCreated("TKIsoUnmoveable");
  return view;
}

// Bound to a model of the building's row, placed from its "iso_pos".
void TKIsoUnmoveable::initDataById(int itemId) {
  gamekit::worldDoubles().unmoveableIds.push_back(itemId);
  TKUnmoveable* model = TKUnmoveable::create();
  model->setData(TKModelRows::building(itemId));
  initData(model);
}

}  // namespace TillKeep
