/*
 * Scrolls the map viewport to a tutorial target. initData sorts the argument into a spot name or
 * an item id. enterAction closes every popup, resets the duration and asks getTargetPos for the
 * layer position, which also sets how long the smooth scroll lasts. A spot name uses the grid pair
 * for the current screen aspect class; an item id uses the tutorial pet or an entity of that id.
 */
#include "Tutorial/Action/TKTAPanMap.h"

#include <cstdlib>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Tutorial/TKTACommon.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoNewAnimal.h"

using namespace engine2d;

namespace TillKeep {

namespace {
struct Spot {
  const char* name;
  int x0, y0;  // aspect class 0
  int x1, y1;  // aspect class 1 (wide)
  float seconds;
};
const Spot kSpots[] = {
    {"farmlandGuide", 36, 19, 38, 13, 3.0f},   {"chickHouseGuide", 31, 12, 31, 9, 2.0f},
    {"feedMillGuide", 45, 35, 45, 39, 2.0f},   {"Bush", 31, 25, 31, 25, 1.5f},
    {"truckGuide", 29, 28, 26, 26, 1.5f},      {"bakeryGuide", 25, 35, 28, 32, 1.5f},
    {"donkey", 55, 16, 55, 16, 1.5f},          {"mailBox", 49, 19, 49, 19, 1.5f},
    {"goFriHomeTip", 41, 22, 41, 22, 1.5f},    {"friendTradeShop", 53, 33, 53, 33, 1.5f},
};
}  // namespace

TKTAPanMap* TKTAPanMap::create() {
  auto* a = new TKTAPanMap();
  a->init();
  a->autorelease();
  return a;
}

void TKTAPanMap::initData(std::string arg) {
  args = arg;
  spotName.clear();
  itemTarget.clear();
  // A nonzero leading number, as in "230013", makes an item id; any other text, "0" included, is a
  // spot name.
  if (atoi(arg.c_str()) != 0) {
    itemTarget = arg;
  } else {
    spotName = arg;
  }
}

bool TKTAPanMap::checkAction(std::string) { return false; }

void TKTAPanMap::enterAction() {
  TKPopupManager::shared()->closeAll();
  // Reset here because getTargetPos writes the duration only when it finds a target, so an unfound
  // target is scrolled with a duration of 0.
  duration = 0;
  const CCPoint position = getTargetPos();
  if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
    viewport->scrollToSmooth(position, nullptr, duration);
  }
}

CCPoint TKTAPanMap::getTargetPos() {
  CCPoint result(0, 0);
  if (!spotName.empty()) {
    const bool wide = TKTACommon::getRatioType() == 1;
    for (const Spot& spot : kSpots) {
      if (spotName != spot.name) continue;
      // Example: "farmlandGuide" on a wide screen gives grid (38, 13) and a 3-second scroll.
      gridX = wide ? spot.x1 : spot.x0;
      gridY = wide ? spot.y1 : spot.y0;
      duration = spot.seconds;
      break;
    }
    // A name missing from the table goes to the last named spot.
    return UIUtil::moveToCenterPostion(TKMap::gridToOpengl(gridX, gridY));
  }
  if (itemTarget.empty()) return result;
  // The pet is aimed 100 points above its position; without a pet the id falls through to the
  // entity lookup below.
  if (itemTarget == "10010") {
    TKIsoNewAnimal* animal = PetManger::shared()->getTApet();
    if (animal != nullptr && animal->getModel() != nullptr) {
      duration = 1.5f;
      return UIUtil::moveToCenterPostion(animal->getPosition() + CCPoint(0, 100));
    }
  }
  if (getEntityByItemId(itemTarget) != nullptr) {
    duration = 1.0f;
    result = UIUtil::moveToCenterPostion(getEntityPositionByItemId(itemTarget));
  }
  return result;
}

}  // namespace TillKeep
