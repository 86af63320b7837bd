#pragma once
// The tool dragged out of the tap menu and held by the cursor controller:
// its kind, its item row, the map object it was taken from and the count
// label of its drag cursor. It retains none of them.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKItemDefault;
class TKIsoEntity;

class GameTool : public engine2d::CCObject {
 public:
  static GameTool* create();
  virtual bool init();
  virtual bool getStart() { return start; }
  virtual void setStart(bool started) { start = started; }

  TKItemDefault* item = nullptr;
  int kind = 0;
  TKIsoEntity* target = nullptr;
  engine2d::CCLabelTTF* countLabel = nullptr;
  std::string imageName;

 protected:
  bool start = false;
};

}  // namespace TillKeep
