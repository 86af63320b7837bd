/*
 * Makes farm views, initialized and autoreleased, under class name TKIsoFarm, noting each as
 * created.
 */
#include "View/Iso/TKIsoFarm.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoFarm* TKIsoFarm::create() {
  auto* view = new TKIsoFarm();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoFarm");
  gamekit::noteViewCreated("TKIsoFarm");
  return view;
}

}  // namespace TillKeep
