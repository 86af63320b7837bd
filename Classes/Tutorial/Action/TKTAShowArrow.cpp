#include "Tutorial/Action/TKTAShowArrow.h"

#include <cstdlib>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Widget/TKSkeletonAnimation.h"
#include "View/Widget/TKTrainNode.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {
struct FixedSpot {
  const char* name;
  int x, y;
};
const FixedSpot kFixedSpots[] = {
    {"Bush", 28, 26}, {"OrderNpc", 28, 27}, {"OrderTruck", 38, 23}, {"donkey", 54, 14},
    {"train", 17, -47},
};

// The train's look is drawn well along the track from its grid cell, so the
// arrow aims at the drawn train: the top centre of its skeleton, in world
// space. False when there is no drawn train (then the fixed spot is used).
bool drawnTrainTop(CCPoint& world) {
  TKIsoTrain* train = TKTrainManager::shared()->gettrain();
  if (train == nullptr || train->getParent() == nullptr) return false;
  TKTrainNode* node = train->getTrainNode();
  if (node == nullptr || node->skeleton == nullptr || !node->isVisible()) return false;
  spine::CCSkeleton* skeleton = node->skeleton;
  const CCRect box = skeleton->boundingBox();
  if (box.size.width <= 0 || box.size.height <= 0) return false;
  world = skeleton->convertToWorldSpace(CCPoint(box.getMidX(), box.getMaxY()));
  return true;
}

bool hasChildren(CCNode* node) {
  return node != nullptr && node->getChildren() != nullptr && node->getChildren()->count() > 0;
}
}  // namespace

TKTAShowArrow* TKTAShowArrow::create() {
  auto* a = new TKTAShowArrow();
  a->init();
  a->autorelease();
  return a;
}

TKTAShowArrow::~TKTAShowArrow() { CC_SAFE_RELEASE(arrow); }

bool TKTAShowArrow::checkAction(std::string arg) {
  if (TKGameController::shared()->isVisitFriendHome()) return true;
  if (UIUtil::getContainerByTag(1501) != nullptr) {
    removeArrow();
    return true;
  }
  if (arrow != nullptr) {
    followTarget();
    return true;
  }
  if (arg == lastArgs) return true;
  CCNode* popups = UIUtil::getContainerByTag(2400);
  if (popups != nullptr && popups->getChildByTag(2403) != nullptr) return true;
  if (hasChildren(UIUtil::getContainerByTag(2600))) return true;
  if (TKPopupManager::shared()->getCurrentPopup() != nullptr) return true;
  return PetManger::shared()->getIsMating();
}

void TKTAShowArrow::initData(std::string arg) {
  lastArgs = arg;
  gridX = gridY = offsetX = offsetY = 0;
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  target = items.empty() ? "" : items[0];
  buildState = items.size() > 1 ? atoi(items[1].c_str()) : 0;
  setOffsetPoint();
  findEntityPosition(target);
}

void TKTAShowArrow::setOffsetPoint() {
  if (target == "334005") {
    offsetX = 2, offsetY = 2;
  } else if (target == "200003") {
    offsetX = -2, offsetY = -4;
  } else if (target == "220007") {
    offsetX = 1, offsetY = 1;
  } else if (target == "220001") {
    offsetX = 0, offsetY = 0;
  } else {
    offsetX = -2, offsetY = -2;
  }
}

void TKTAShowArrow::findEntityPosition(std::string& what) {
  for (const FixedSpot& spot : kFixedSpots) {
    if (what == spot.name) {
      gridX = spot.x;
      gridY = spot.y;
      return;
    }
  }
  // The bread is pointed at on the bakery that makes it.
  if (what == "334005") what = "230013";
  std::vector<TKEntity*> buildings;
  if (TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer()) {
    CCArray* models = player->getBuildingByItemId(what);
    for (unsigned i = 0; models != nullptr && i < models->count(); ++i) {
      buildings.push_back(dynamic_cast<TKEntity*>(models->objectAtIndex(i)));
    }
  }
  if (what == "220001") {
    // The plot of the tutorial's first field comes first.
    for (size_t i = 0; i < buildings.size(); ++i) {
      if (buildings[i] != nullptr && buildings[i]->isoX == 42 && buildings[i]->isoY == 18) {
        std::swap(buildings[0], buildings[i]);
        break;
      }
    }
  }
  for (TKEntity* building : buildings) {
    if (building == nullptr) continue;
    if (buildState != 0 && static_cast<int>(building->getBuildState()) != buildState) continue;
    gridX = building->isoX + offsetX;
    gridY = building->isoY + offsetY;
    break;
  }
  if (what == "10010") {
    TKIsoNewAnimal* animal = PetManger::shared()->getTApet();
    if (animal != nullptr && animal->getModel() != nullptr) {
      gridX = animal->getModel()->isoX - 2;
      gridY = animal->getModel()->isoY - 2;
    }
  }
}

void TKTAShowArrow::followTarget() {
  if (arrow == nullptr || buildState == 0 || target == "10010") return;
  for (const FixedSpot& spot : kFixedSpots) {
    if (target == spot.name) return;
  }
  const int oldX = gridX;
  const int oldY = gridY;
  gridX = gridY = 0;
  findEntityPosition(target);
  if (gridX == 0 && gridY == 0) {
    // None is left in that state: the arrow stays until the step ends.
    gridX = oldX;
    gridY = oldY;
    return;
  }
  if (gridX != oldX || gridY != oldY) arrow->setPosition(TKMap::gridToOpengl(gridX, gridY));
}

void TKTAShowArrow::enterAction() {
  if (gridX != 0 && gridY != 0) showArrow();
}

void TKTAShowArrow::showArrow() {
  CCNode* container = UIUtil::getContainerByTag(1400);
  if (container == nullptr) return;
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet("DownArrow.png");
  if (sprite == nullptr) return;
  CC_SAFE_RELEASE(arrow);
  arrow = sprite;
  arrow->retain();
  arrow->setVertexRect(CCRect(0, 0, 100, 100));
  CCJumpBy* jump = CCJumpBy::create(1.5f, CCPoint(0, 0), 40, 2);
  arrow->runAction(
      CCRepeatForever::create(CCSequence::create(jump, jump->reverse(), nullptr)));
  CCPoint p = TKMap::gridToOpengl(gridX, gridY);
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  // The point in the stage's space (the pan) and in the container's (the arrow).
  CCPoint onStage = p;
  CCPoint world;
  if (target == "train" && drawnTrainTop(world)) {
    p = container->convertToNodeSpace(world);
    // The arrow's tip (the bottom of its 100-point frame) on the train's top.
    p.y += 50;
    onStage = stage != nullptr ? stage->convertToNodeSpace(container->convertToWorldSpace(p)) : p;
  }
  if (stage != nullptr && !stage->getViewPort().containsPoint(onStage)) {
    if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
      viewport->scrollToSmooth(UIUtil::moveToCenterPostion(onStage), nullptr, 1.5f);
    }
  }
  arrow->setPosition(p);
  container->addChild(arrow, kArrowTag, kArrowTag);
}

void TKTAShowArrow::removeArrow() {
  if (arrow == nullptr) return;
  lastArgs.clear();
  if (CCNode* container = UIUtil::getContainerByTag(1400)) {
    container->removeChildByTag(kArrowTag, true);
  }
  if (arrow->getParent() != nullptr) arrow->removeFromParentAndCleanup(true);
  arrow->release();
  arrow = nullptr;
}

}  // namespace TillKeep
