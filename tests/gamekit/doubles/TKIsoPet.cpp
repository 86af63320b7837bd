/*
 * Makes pet views, initialized and autoreleased, noting each as created; initCursor records its
 * item id.
 */
#include "View/Iso/TKIsoPet.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoPet* TKIsoPet::create() {
  auto* view = new TKIsoPet();
  view->init();
  view->autorelease();
  gamekit::noteViewCreated("TKIsoPet");
  return view;
}

void TKIsoPet::initCursor(int itemId) { gamekit::viewCalls().cursorItemId = itemId; }

}  // namespace TillKeep
