#pragma once
// The tool dragged out of the tap menu: what it is (kind and item row) and
// the map object whose menu it came from. It holds neither: the menu keeps
// them alive while the drag lasts.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKItemDefault;

class GameTool : public engine2d::CCObject {
 public:
  static GameTool* create() {
    auto* tool = new GameTool();
    if (!tool->init()) {
      delete tool;
      return nullptr;
    }
    tool->autorelease();
    return tool;
  }
  virtual bool init() {
    start = false;
    return true;
  }
  virtual bool getStart() const { return start; }
  virtual void setStart(bool started) { start = started; }

  /// Item row of the tool's id, or null.
  TKItemDefault* item = nullptr;
  /// The tap menu's tool kind (0: an item from the package).
  int kind = 0;
  /// The object the tool was taken from.
  TKIsoEntity* target = nullptr;

 protected:
  bool start = false;
};

}  // namespace TillKeep
