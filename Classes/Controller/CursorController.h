#pragma once
// The cursor dragged from a menu onto the farm: the node that follows the
// finger (in the interface layer's cursor layer, tag 2601) and the tool it
// stands for.

#include "engine2d.h"

namespace TillKeep {

class CursorController : public engine2d::CCObject {
 public:
  /// Made on first use, with no tool.
  static CursorController* shared();
  static CursorController* create();
  bool init();

  /// The dragged cursor node, or null.
  static engine2d::CCNode* getCurrentCursor() { return sm_currentCursor; }
  /// The cursor node while it is drawn (it sits in the cursor layer), else
  /// null: a cursor whose drag never ended (a dialog emptied the cursor
  /// layer on the way) is held but no longer dragged over anything.
  static engine2d::CCNode* getDrawnCursor() {
    return sm_currentCursor != nullptr && sm_currentCursor->getParent() != nullptr
               ? sm_currentCursor
               : nullptr;
  }
  /// The node becomes the cursor, scaled to the resolution; the caller hands
  /// over one reference.
  void setMinCursor(engine2d::CCNode* cursor);
  /// Moves the cursor node to the point (nothing without one).
  void updateCursor(const engine2d::CCPoint& point);
  /// Drops the cursor node and the tool and empties the cursor layer.
  void removeCursor();

  /// The tool being dragged (set by the tap menu), retained; null for none.
  engine2d::CCObject* getCurrentTool() { return currentTool; }
  void setCurrentTool(engine2d::CCObject* tool);

 private:
  CursorController() = default;
  static engine2d::CCNode* sm_currentCursor;
  static CursorController* sm_pObjManager;
  engine2d::CCObject* currentTool = nullptr;
};

}  // namespace TillKeep
