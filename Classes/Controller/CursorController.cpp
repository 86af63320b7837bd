/*
 * Keeps one shared cursor node and one tool for a drag from a menu onto the farm. The node is a
 * static shared by all instances, and the tool belongs to the shared instance. setMinCursor takes
 * over the caller's reference and scales the node. updateCursor moves it, and removeCursor
 * releases both the node and the tool and empties the cursor container.
 */
#include "Controller/CursorController.h"

#include "Util/UIUtil.h"

namespace TillKeep {

engine2d::CCNode* CursorController::sm_currentCursor = nullptr;
CursorController* CursorController::sm_pObjManager = nullptr;

CursorController* CursorController::shared() {
  if (sm_pObjManager == nullptr) {
    sm_pObjManager = create();
    // create() returns an autoreleased object. This retain keeps the shared instance alive for the
    // rest of the process.
    sm_pObjManager->retain();
  }
  return sm_pObjManager;
}

CursorController* CursorController::create() {
  auto* controller = new CursorController();
  if (!controller->init()) {
    delete controller;
    return nullptr;
  }
  controller->autorelease();
  return controller;
}

bool CursorController::init() { return true; }

void CursorController::setMinCursor(engine2d::CCNode* cursor) {
  // No retain here: the caller's reference becomes the one held. The previous cursor is released
  // unless the same node is set again.
  if (sm_currentCursor != nullptr && sm_currentCursor != cursor) sm_currentCursor->release();
  sm_currentCursor = cursor;
  if (cursor != nullptr) cursor->setScale(UIUtil::getResolutionRate(true));
}

void CursorController::updateCursor(const engine2d::CCPoint& point) {
  if (sm_currentCursor != nullptr) sm_currentCursor->setPosition(point);
}

void CursorController::removeCursor() {
  CC_SAFE_RELEASE(sm_currentCursor);
  sm_currentCursor = nullptr;
  // Tag 2600 is the container whose children are all removed along with the cursor.
  if (engine2d::CCNode* layer = UIUtil::getContainerByTag(2600)) {
    layer->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE(currentTool);
  currentTool = nullptr;
}

void CursorController::setCurrentTool(engine2d::CCObject* tool) {
  // Retaining before releasing keeps the tool alive when the same object is set again.
  CC_SAFE_RETAIN(tool);
  CC_SAFE_RELEASE(currentTool);
  currentTool = tool;
}

}  // namespace TillKeep
