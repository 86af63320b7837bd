/*
 * Places a bouncing arrow on the map for a tutorial step. initData parses "target[,buildState]",
 * picks per-target cell offsets and resolves a grid point through findEntityPosition. enterAction
 * shows the arrow there, panning the map when the spot is off screen or near an edge. While the
 * arrow exists, checkAction keeps the step waiting and lets followTarget move it to the next
 * building in the wanted state; removeArrow drops the arrow and clears lastArgs so the same step
 * may show again. The pointed* methods report window boxes for the arrow and the object under it.
 */
#include "Tutorial/Action/TKTAShowArrow.h"

#include <algorithm>
#include <cmath>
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
#include "View/Iso/TKIsoEntity.h"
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
// These names are checked before any item id, and their cells are used as given, without offsets.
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

// The window box of a box in `parent`'s space.
CCRect windowBox(CCNode* parent, const CCRect& box) {
  // Both corners are converted and then ordered, so a flipped parent still gives a positive width
  // and height.
  const CCPoint a = parent->convertToWorldSpace(box.origin);
  const CCPoint b = parent->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                std::fabs(b.y - a.y));
}

bool shownOnStage(CCNode* node) {
  if (node == nullptr || node->getParent() == nullptr) return false;
  // The node counts as shown only if it and every ancestor are visible.
  for (CCNode* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}
}  // namespace

CCPoint TKTAShowArrow::shiftIntoMiddle(const CCPoint& spot, const CCSize& window) {
  // Example: a 960 by 640 window gives bands of 160 and about 106.7 points; spot (100, 600) yields
  // a shift of (60, -66.7), which moves it to (160, 533.3).
  const float left = window.width * kEdgeShare;
  const float right = window.width - left;
  const float bottom = window.height * kEdgeShare;
  const float top = window.height - bottom;
  CCPoint shift(0, 0);
  if (spot.x < left) shift.x = left - spot.x;
  if (spot.x > right) shift.x = right - spot.x;
  if (spot.y < bottom) shift.y = bottom - spot.y;
  if (spot.y > top) shift.y = top - spot.y;
  return shift;
}

TKIsoEntity* TKTAShowArrow::pointedObject() {
  if (arrow == nullptr || arrow->getParent() == nullptr) return nullptr;
  // Fixed spot names parse to 0, so they find nothing.
  const int itemId = atoi(target.c_str());
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (itemId <= 0 || stage == nullptr) return nullptr;
  CCArray* views = stage->getEntitiesByItemId(itemId);
  for (unsigned i = 0; views != nullptr && i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoEntity*>(views->objectAtIndex(i));
    const TKEntity* m = view != nullptr ? view->getModel() : nullptr;
    // A view matches when its cell plus the offset equals the arrow's cell, the same sum
    // findEntityPosition used.
    if (m != nullptr && m->isoX + offsetX == gridX && m->isoY + offsetY == gridY) return view;
  }
  return nullptr;
}

bool TKTAShowArrow::pointedPictureRect(CCRect& out) {
  TKIsoEntity* view = pointedObject();
  if (view == nullptr || !shownOnStage(view)) return false;
  CCNode* skin = view->getSkin();
  if (skin != nullptr && skin->getParent() != nullptr) {
    const CCRect box = skin->boundingBox();
    if (box.size.width > 0 && box.size.height > 0) {
      out = windowBox(skin->getParent(), box);
      return true;
    }
  }
  // A skin of no size of its own (a skeleton): the display box the stage
  // culls it by, in stage points.
  if (!view->getHasDisplaySize() || view->getBoundBox().size.width <= 0) return false;
  out = windowBox(view->getParent(), view->getBoundBox());
  return true;
}

std::vector<CCRect> TKTAShowArrow::pointedWindowRects() {
  std::vector<CCRect> rects;
  if (arrow == nullptr || arrow->getParent() == nullptr) return rects;
  rects.push_back(windowBox(arrow->getParent(), arrow->boundingBox()));
  CCRect picture;
  if (pointedPictureRect(picture)) rects.push_back(picture);
  return rects;
}

TKTAShowArrow* TKTAShowArrow::create() {
  auto* a = new TKTAShowArrow();
  a->init();
  a->autorelease();
  return a;
}

TKTAShowArrow::~TKTAShowArrow() { CC_SAFE_RELEASE(arrow); }

// True keeps the step waiting; the method returns false only when nothing below blocks and the
// argument differs from lastArgs.
bool TKTAShowArrow::checkAction(std::string arg) {
  if (TKGameController::shared()->isVisitFriendHome()) return true;
  // The presence of this container also takes away an arrow already shown.
  if (UIUtil::getContainerByTag(1501) != nullptr) {
    removeArrow();
    return true;
  }
  // An arrow that is already up only follows its target.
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
  // Kept so a repeated argument is refused until removeArrow clears it.
  lastArgs = arg;
  gridX = gridY = offsetX = offsetY = 0;
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  target = items.empty() ? "" : items[0];
  // A build state of 0 means any state.
  buildState = items.size() > 1 ? atoi(items[1].c_str()) : 0;
  setOffsetPoint();
  // The member target itself is passed, so the bread id is rewritten to the bakery's for good. The
  // offsets were picked before this call, so the bread's (2, 2) apply to the bakery.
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
    // Every other id uses (-2, -2); for example, a building at (30, 20) is pointed at (28, 18).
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
  // Swapped to the front, this plot wins whenever it is in the wanted build state.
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
    // The first non-null building in the wanted state, or in any state when buildState is 0, wins.
    if (buildState != 0 && static_cast<int>(building->getBuildState()) != buildState) continue;
    gridX = building->isoX + offsetX;
    gridY = building->isoY + offsetY;
    break;
  }
  // The pet overrides any building result, with two cells taken off each axis of its cell.
  if (what == "10010") {
    TKIsoNewAnimal* animal = PetManger::shared()->getTApet();
    if (animal != nullptr && animal->getModel() != nullptr) {
      gridX = animal->getModel()->isoX - 2;
      gridY = animal->getModel()->isoY - 2;
    }
  }
}

void TKTAShowArrow::followTarget() {
  // Only building targets with a build state are followed; fixed spots and the pet stay where they
  // are.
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
  // The arrow moves only when the resolved cell changed, and the map is not panned here.
  if (gridX != oldX || gridY != oldY) arrow->setPosition(TKMap::gridToOpengl(gridX, gridY));
}

void TKTAShowArrow::enterAction() {
  // The arrow is shown only when both coordinates are nonzero; an unresolved target leaves (0, 0).
  if (gridX != 0 && gridY != 0) showArrow();
}

void TKTAShowArrow::showArrow() {
  CCNode* container = UIUtil::getContainerByTag(1400);
  if (container == nullptr) return;
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet("DownArrow.png");
  if (sprite == nullptr) return;
  // One arrow at a time: any previous arrow loses this action's hold.
  CC_SAFE_RELEASE(arrow);
  arrow = sprite;
  arrow->retain();
  // The frame is 100 points, which the train case relies on for its 50-point tip offset.
  arrow->setVertexRect(CCRect(0, 0, 100, 100));
  // The arrow jumps 40 points twice in 1.5 seconds, then reverses, and repeats forever.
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
  // Panning works on the stage-space point taken to window space; the arrow itself is placed in
  // container space.
  if (stage != nullptr) {
    TKViewport* viewport = TKGameController::shared()->getMapViewport();
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const CCPoint spot = stage->convertToWorldSpace(onStage);
    const bool inWindow =
        spot.x >= 0 && spot.y >= 0 && spot.x <= window.width && spot.y <= window.height;
    const CCPoint shift = shiftIntoMiddle(spot, window);
    if (viewport != nullptr && !inWindow) {
      // Out of sight: the map brings it to the middle.
      viewport->scrollToSmooth(UIUtil::moveToCenterPostion(onStage), nullptr, 1.5f);
    } else if (viewport != nullptr && (shift.x != 0 || shift.y != 0)) {
      // In sight but at the window's edge, where the HUD or the edge itself
      // hides it: the map moves just enough to bring it out of the edge band.
      viewport->scrollToSmooth(stage->getPosition() + shift, nullptr, 0.5f);
    }
  }
  arrow->setPosition(p);
  container->addChild(arrow, kArrowTag, kArrowTag);
}

void TKTAShowArrow::removeArrow() {
  if (arrow == nullptr) return;
  // Cleared so that checkAction accepts the same argument again.
  lastArgs.clear();
  if (CCNode* container = UIUtil::getContainerByTag(1400)) {
    // The arrow is removed by tag and from any other parent, then this action's own retain is
    // released.
    container->removeChildByTag(kArrowTag, true);
  }
  if (arrow->getParent() != nullptr) arrow->removeFromParentAndCleanup(true);
  arrow->release();
  arrow = nullptr;
}

}  // namespace TillKeep
