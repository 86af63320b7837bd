/*
 * Makes decoration views, initialized and autoreleased, under the class name TKIsoDecoration, and
 * notes each one as created.
 */
#include "View/Iso/TKIsoDecoration.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoDecoration* TKIsoDecoration::create() {
  auto* view = new TKIsoDecoration();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoDecoration");
  gamekit::noteViewCreated("TKIsoDecoration");
  return view;
}

}  // namespace TillKeep
