/*
 * Makes fruit views, initialized and autoreleased, under class name TKIsoFruit, noting each as
 * created.
 */
#include "View/Iso/TKIsoFruit.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoFruit* TKIsoFruit::create() {
  auto* view = new TKIsoFruit();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoFruit");
  gamekit::noteViewCreated("TKIsoFruit");
  return view;
}

}  // namespace TillKeep
