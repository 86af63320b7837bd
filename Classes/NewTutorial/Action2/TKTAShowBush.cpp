/*
 * A tutorial action that walks the neighbour NPC onto or off the map. "Exit" restores touches and
 * sends the NPC on the map to cell (50, 31), then removes it when that move ends. Any other
 * command creates the NPC only when none is on the map, locks touches, scrolls the viewport and
 * walks the NPC to (32, 30). postNotify then sets its model's cell, unlocks and posts "BushCome".
 * lastArgs makes a repeated argument return true from checkAction.
 */
#include "NewTutorial/Action2/TKTAShowBush.h"

#include "Controller/TKGameController.h"
#include "Controller/TKTScrollControl.h"
#include "Ext/TKViewport.h"
#include "Model/TKPlayerNpc.h"
#include "NewTutorial/TKBushNpc.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {
// Converts a grid cell to the viewport position that centres it.
CCPoint centred(int x, int y) { return UIUtil::moveToCenterPostion(TKMap::gridToOpengl(x, y)); }
}  // namespace

TKTAShowBush* TKTAShowBush::create() {
  auto* a = new TKTAShowBush();
  a->init();
  a->autorelease();
  return a;
}

// lastArgs is never cleared in this class, so once a command has been stored, that same command
// keeps returning true.
bool TKTAShowBush::checkAction(std::string arg) {
  if (arg == lastArgs) return true;
  lastArgs = arg;
  return false;
}

void TKTAShowBush::initData(std::string arg) { command = arg; }

void TKTAShowBush::enterAction() {
  TKBushNpc* neighbour = TKBushNpc::onMap();
  TKGameController* controller = TKGameController::shared();
  if (command == "Exit") {
    if (neighbour == nullptr) return;
    // Touches are restored before the walk out starts, because the end callback only removes the
    // NPC.
    TKTScrollControl::setScenceTouch(true, true);
    neighbour->setHoldsMapLock(false);
    neighbour->setNPCState(npcName, 0, nullptr);
    neighbour->setScaleX(1.0f);
    // Stopping the running actions keeps an unfinished walk-in from calling postNotify after the
    // exit has begun.
    neighbour->stopAllActions();
    neighbour->runAction(CCSequence::create(
        CCMoveTo::create(6.0f, TKMap::gridToOpengl(50, 31)),
        CCCallFunc::create(this, callfunc_selector(TKTAShowBush::removeNpc)), nullptr));
    return;
  }
  // A second walk-in while the NPC is on the map does nothing, so touches are not locked again and
  // no second NPC is added.
  if (neighbour != nullptr) return;
  TKTScrollControl::setScenceTouch(false, false);
  TKPlayerNpc* model = TKTNpc::guideModel(50, 31, "Bush");
  model->gridWidth = 2;
  model->gridHeight = 2;
  model->itemId = TKBushNpc::kItemId;
  neighbour = TKBushNpc::create();
  neighbour->initData(model);
  neighbour->initSkin();
  // The NPC is mirrored while it walks in, and the exit branch sets the scale back to 1 before it
  // walks out.
  neighbour->setScaleX(-1.0f);
  neighbour->setNPCState(npcName, 0, nullptr);
  neighbour->setHoldsMapLock(true);
  controller->addToIsoStageLayer(neighbour, 0, true);
  if (TKViewport* viewport = controller->getMapViewport()) {
    // The second scroll replaces the first: the map goes to (31, 25) in 4 s.
    viewport->scrollToSmooth(centred(50, 30), nullptr, 1.0f);
    viewport->scrollToSmooth(centred(31, 25), nullptr, 4.0f);
  }
  // The NPC starts at cell (50, 30) and takes six seconds to reach (32, 30), and postNotify runs
  // only after the move ends.
  neighbour->setPosition(TKMap::gridToOpengl(50, 30));
  neighbour->runAction(CCSequence::create(
      CCMoveTo::create(6.0f, TKMap::gridToOpengl(32, 30)),
      CCCallFunc::create(this, callfunc_selector(TKTAShowBush::postNotify)), nullptr));
}

void TKTAShowBush::postNotify() {
  if (TKBushNpc* neighbour = TKBushNpc::onMap()) {
    if (TKEntity* model = neighbour->getModel()) {
      model->isoX = 35;
      model->isoY = 27;
    }
    neighbour->setNPCState(npcName, 1, nullptr);
    neighbour->setHoldsMapLock(false);
  }
  // The touches locked at the start of the walk-in are given back only here, after the tutorial
  // has been notified.
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("BushCome"));
  TKTScrollControl::setScenceTouch(true, true);
}

void TKTAShowBush::removeNpc() {
  if (TKBushNpc* neighbour = TKBushNpc::onMap()) neighbour->removeNpc();
}

}  // namespace TillKeep
