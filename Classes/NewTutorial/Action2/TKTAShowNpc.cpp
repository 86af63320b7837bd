/*
 * Places the tutorial guide girl for a "showNpc" step. initData stores the spot text, and
 * checkAction returns true for a repeat of the previous argument so the caller can skip it.
 * enterAction resolves the spot to a grid point and facing through initPos, then moves the girl
 * already on the map or builds a new one there. The "Exit" spot instead posts "npcExit" and
 * removes her.
 */
#include "NewTutorial/Action2/TKTAShowNpc.h"

#include "Controller/TKGameController.h"
#include "Ext/TKViewport.h"
#include "Model/TKPlayerNpc.h"
#include "NewTutorial/TKNewbieNpc.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/TKLayerUtil.h"
#include "Util/UIUtil.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKNpcSpinNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {
// One named place for the guide: grid column and row, plus the horizontal scale that sets which
// way she faces (1 or -1).
struct Spot {
  const char* name;
  int x, y;
  float face;
};
// initPos searches this table in order and the first name match wins. A numeric spot listed here,
// such as "200003", takes the table's point instead of the building stand-point lookup.
const Spot kSpots[] = {
    {"yellowPig", 25, 75, -1},    {"farmland", 39, 14, 1},      {"chickHouse", 23, 9, -1},
    {"bakery", 27, 34, -1},       {"feedMill", 47, 40, -1},     {"goFriHomeTip", 45, 24, 1},
    {"friendTradeShop", 57, 34, -1}, {"mainHouse", 31, 26, 1},  {"mailBox", 49, 24, 1},
    {"200003", 29, 24, 1},
};
}  // namespace

TKTAShowNpc* TKTAShowNpc::create() {
  auto* a = new TKTAShowNpc();
  a->init();
  a->autorelease();
  return a;
}

// Returns true when the argument equals the previous call's; otherwise it records the argument and
// returns false, so a new spot is acted on once.
bool TKTAShowNpc::checkAction(std::string arg) {
  if (arg == lastArgs) return true;
  lastArgs = arg;
  return false;
}

void TKTAShowNpc::initData(std::string arg) { spot = arg; }

// A spot not in the table is taken as an item id: she stands at that building's stand point and
// always faces -1. For example, "mailBox" gives grid (49, 24) facing 1.
void TKTAShowNpc::initPos() {
  for (const Spot& s : kSpots) {
    if (spot == s.name) {
      gridX = s.x;
      gridY = s.y;
      faceScaleX = s.face;
      return;
    }
  }
  const GridPoint stand = getEntityStandByGridPointByItemId(spot);
  gridX = stand.x;
  gridY = stand.y;
  faceScaleX = -1.0f;
}

void TKTAShowNpc::enterAction() {
  TKNewbieNpc* girl = TKNewbieNpc::onMap();
  // Checked before initPos, so "Exit" never reaches the item-id lookup.
  if (spot == "Exit") {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("npcExit"));
    if (girl != nullptr) girl->removeNpc();
    return;
  }
  TKGameController* controller = TKGameController::shared();
  initPos();
  // Both the model's iso coordinates and the screen position are updated, so checkOver (which
  // reads the model) and drawing agree.
  if (girl != nullptr) {
    if (TKEntity* model = girl->getModel()) {
      model->isoX = gridX;
      model->isoY = gridY;
    }
    girl->setPosition(TKMap::gridToOpengl(gridX, gridY));
  } else {
    // The new model gets kItemId so that TKNewbieNpc::onMap finds this girl on later calls.
    TKPlayerNpc* model = TKTNpc::guideModel(gridX, gridY, "Girl");
    model->itemId = TKNewbieNpc::kItemId;
    girl = TKNewbieNpc::create();
    girl->initData(model);
    girl->initSkin();
    girl->setNPCState(3);
    controller->addToIsoStageLayer(girl, 0, true);
  }
  // Facing is set on every call, for a moved girl as well as a new one.
  if (girl->getNpcNode() != nullptr) girl->getNpcNode()->setScaleX(faceScaleX);
  if (TKGameIsoStageLayer* stage = controller->getIsoStage()) {
    if (stage->getBuildingLayer() != nullptr) {
      TKLayerUtil::shared()->renderScene(stage->getBuildingLayer());
    }
  }
  // Only this spot also zooms the viewport, to the resolution rate r, passing r * 0.05 as the
  // second argument.
  if (spot == "yellowPig") {
    const float r = UIUtil::getResolutionRate(true);
    if (TKViewport* viewport = controller->getMapViewport()) viewport->zoomToSmooth(r, r * 0.05f);
  }
}

}  // namespace TillKeep
