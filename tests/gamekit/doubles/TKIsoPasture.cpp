/*
 * Makes pasture views, initialized and autoreleased, under class name TKIsoPasture, noting each as
 * created.
 */
#include "View/Iso/TKIsoPasture.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoPasture* TKIsoPasture::create() {
  auto* view = new TKIsoPasture();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoPasture");
  gamekit::noteViewCreated("TKIsoPasture");
  return view;
}

}  // namespace TillKeep
