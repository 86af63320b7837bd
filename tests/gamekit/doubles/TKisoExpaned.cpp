/*
 * Double for the expansion view: create builds, initializes and autoreleases the view, names its
 * class and reports it to gamekit::noteViewCreated.
 */
#include "View/Iso/TKisoExpaned.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKisoExpaned* TKisoExpaned::create() {
  auto* view = new TKisoExpaned();
  view->init();
  view->autorelease();
  view->setClassName("TKisoExpaned");
  gamekit::noteViewCreated("TKisoExpaned");
  return view;
}

}  // namespace TillKeep
