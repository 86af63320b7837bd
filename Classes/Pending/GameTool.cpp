// Stand-in until the real class lands.

#include "View/Dlg/ClickTips/GameTool.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

GameTool* GameTool::create() {
  pendingFeature("drag tool");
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
