/*
 * Passes the tutorial's scroll and tap locks to the game controller's map viewport, if it has one;
 * the two flags are set independently.
 */
#include "Controller/TKTScrollControl.h"

#include "Controller/TKGameController.h"
#include "Ext/TKViewport.h"

namespace TillKeep {

void TKTScrollControl::setScenceTouch(bool movable, bool touchable) {
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  if (viewport == nullptr) return;
  viewport->setMovable(movable);
  viewport->setTouchable(touchable);
}

}  // namespace TillKeep
