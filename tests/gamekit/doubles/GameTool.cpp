// Test double of the drag tool: the plain record the tap menu fills.

#include "View/Dlg/ClickTips/GameTool.h"

namespace TillKeep {

GameTool* GameTool::create() {
  auto* tool = new GameTool();
  tool->init();
  tool->autorelease();
  return tool;
}
bool GameTool::init() {
  start = false;
  return true;
}

}  // namespace TillKeep
