// Developer panel actions for the monkey thief: the local game server lets a
// monkey come to the farm (its control request, which the local play script
// allows) and the farm is loaded again; the monkey is then driven off,
// caught or collected as its tap menu's tools and a tap would.

#include <string>

#include "Controller/CursorController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMonkeyManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoMonkey.h"
#include "View/Widget/TKMonkeyNode.h"
#include "engine2d.h"


namespace TillKeep {

namespace {

const char* const kGroup = "Monkey";

void bringMonkey() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me == nullptr || me->gameuid == 0) return;
  const std::string body = "{\"gameuid\":" + std::to_string(me->gameuid) + "}";
  postDevControl("/control/monkey", body,
                 "no monkey came (a built workshop and the local server?)");
}

// The monkey board's tool of `kind` dropped over the monkey.
void useTool(int kind) {
  TKIsoMonkey* monkey = TKMonkeyManager::shared()->getMonkey();
  if (monkey == nullptr) return;
  GameTool* tool = GameTool::create();
  tool->kind = kind;
  tool->target = monkey;
  CursorController::shared()->setCurrentTool(tool);
  monkey->onFingerOver();
  CursorController::shared()->setCurrentTool(nullptr);
}

}  // namespace

void addDevPanelMonkeyEntries() {
  TKDevPanel::addEntry(kGroup, "Let a monkey come to a workshop", [] { bringMonkey(); });
  TKDevPanel::addEntry(kGroup, "Drive the monkey off (2 energy)",
                       [] { useTool(TKIsoMonkey::kHandTool); });
  TKDevPanel::addEntry(kGroup, "Catch the monkey with a net",
                       [] { useTool(TKIsoMonkey::kNetTool); });
  TKDevPanel::addEntry(kGroup, "Collect the caged monkey's reward", [] {
    TKIsoMonkey* monkey = TKMonkeyManager::shared()->getMonkey();
    if (monkey != nullptr && monkey->getState() == TKMonkeyNode::INCAGE) monkey->onClick();
  });
}

}  // namespace TillKeep
