/*
 * Makes garbage views, initialized and autoreleased, under class name TKIsoGarbage, noting each as
 * created.
 */
#include "View/Iso/TKIsoGarbage.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoGarbage* TKIsoGarbage::create() {
  auto* view = new TKIsoGarbage();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoGarbage");
  gamekit::noteViewCreated("TKIsoGarbage");
  return view;
}

}  // namespace TillKeep
