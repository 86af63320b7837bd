#pragma once
// The tool dragged out of the tap menu: what it is (its kind and item row)
// and the map object whose menu it came from. The cursor controller holds
// the current one; the object under the finger reads it when it is dropped.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKItemDefault;

class GameTool : public engine2d::CCObject {
 public:
  static GameTool* create() {
    auto* tool = new GameTool();
    tool->init();
    tool->autorelease();
    return tool;
  }
  virtual bool init() {
    start = false;
    return true;
  }
  virtual bool getStart() { return start; }
  virtual void setStart(bool value) { start = value; }

  /// The item row of the tool's id, or null (not retained).
  TKItemDefault* item = nullptr;
  /// The tool kind (0: a product dropped on a workshop).
  int kind = 0;
  /// The object the tool came from (not retained).
  TKIsoEntity* target = nullptr;
  /// The icon: the id followed by ".png".
  std::string imageName;

 protected:
  bool start = false;
};

}  // namespace TillKeep
