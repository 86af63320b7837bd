// Moving and placing map objects on the stage: a finger held still on an
// object for a moment lifts it into move mode; it then follows the finger
// cell by cell, pulsing where it may stand and glowing red where it may not,
// the map scrolling when the finger nears the window's edge; a tap on empty
// ground drops it. An object bought in the shop is dragged onto the stage and
// dropped the same way.

#include <cmath>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Map/TKMap.h"
#include "Util/ShopUtil.h"
#include "Util/TKLayerUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCNodeRGBA;
using engine2d::CCPoint;
using engine2d::CCSize;
using engine2d::CCSprite;
using engine2d::CCString;
using engine2d::CCTouch;

namespace TillKeep {

namespace {

// Share of the window's width or height, on each side, in which a drag scrolls the map. For a
// 1000-wide window the right zone starts past x 700 and the left zone below x 300.
constexpr float kEdgeZone = 0.3f;
// The largest scroll step, reached at the window's very edge. edgeScrollOffsetFor scales it down
// linearly to zero at the zone's inner border.
constexpr float kEdgeSpeed = 40.0f;
// A move delta above this in either axis, before the object has lifted, gives the hold up (see
// moveTouchMoved).
constexpr float kHoldSlide = 1.0f;
// The hold progress sprite is placed this far above the finger, in this layer's node space.
constexpr float kProgressRise = 120.0f;
// Two item ids that _showRotateTick treats apart: a decoration with one of them gets the rotate
// menu instead of the plain tips.
const int kBarnIds[] = {230001, 230002};

TKGameController* controller() { return TKGameController::shared(); }

// True only when a session exists and its useGuide1 is non-zero. While true, onEnterMoving lifts
// nothing and animalEnterMoving claims the animal without lifting it.
bool newbieGuide() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr && s->useGuide1 != 0;
}

// Null-safe walk from view to model to config row; a missing link at any step gives null.
TKBuildingDefault* rowOf(TKIsoEntity* entity) {
  TKEntity* model = entity != nullptr ? entity->getModel() : nullptr;
  return model != nullptr ? model->buildingRow : nullptr;
}

// Decided by the class name string, not the C++ type. onMove refuses these, and animalEnterMoving
// lifts nothing else.
bool isZooAnimal(CCNode* node) {
  auto* sprite = dynamic_cast<TKIsoSprite*>(node);
  return sprite != nullptr && sprite->getClassName() == "TKIsoNewAnimal";
}

TKIsoDecLinkController* links() { return TKIsoDecLinkController::shared(); }

bool isLinked(TKIsoEntity* entity) { return entity != nullptr && entity->isLinkIso(); }

// A joining piece dragged over `cell`: it holds the cell's tiles where it
// may stand (its model follows), lets them go where it may not, and the
// looks of its kind follow.
void dragLinked(TKIsoEntity* entity, const GridPoint& cell, bool canPlace) {
  if (!isLinked(entity)) return;
  if (canPlace) {
    entity->moveToGrid(cell.x, cell.y);
    entity->initTiles();
  } else {
    entity->clearTiles();
  }
  // Runs in both branches, so linked neighbours redraw whether the piece took its tiles or gave
  // them up.
  links()->refreshIsoDec(entity);
}

void floatingMessage(const char* key) {
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText(key),
                              CCPoint(0, 0), 3.0f, engine2d::ccc3(0, 0, 0), 32.0f);
}

// The nodes a tint colours: the skin's sprite children, else the skin when
// it can be coloured.
void tintTargets(TKIsoEntity* entity, std::vector<CCNodeRGBA*>& out) {
  // With children, only those that are CCSprite are collected, and the skin itself is left out
  // even if it could be tinted. Only a childless skin is tinted itself.
  CCNode* skin = entity->getSkin();
  if (skin == nullptr) return;
  CCArray* children = skin->getChildren();
  if (children != nullptr && children->count() > 0) {
    for (unsigned int i = 0; i < children->count(); ++i) {
      if (auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i))) {
        out.push_back(sprite);
      }
    }
    return;
  }
  if (auto* rgba = dynamic_cast<CCNodeRGBA*>(skin)) out.push_back(rgba);
}

// make is called once per target, because one engine action instance can run on one node only. The
// tag is what stopOnTargets later stops by.
void runOnTargets(TKIsoEntity* entity, engine2d::CCAction* (*make)(), int tag) {
  std::vector<CCNodeRGBA*> targets;
  tintTargets(entity, targets);
  for (CCNodeRGBA* target : targets) {
    engine2d::CCAction* action = make();
    action->setTag(tag);
    target->runAction(action);
  }
}

// Stopping a tint leaves the node at whatever colour it had reached, so it is set back to plain
// white.
void stopOnTargets(TKIsoEntity* entity, int tag) {
  std::vector<CCNodeRGBA*> targets;
  tintTargets(entity, targets);
  for (CCNodeRGBA* target : targets) {
    target->stopActionByTag(tag);
    target->setColor(engine2d::ccc3(255, 255, 255));
  }
}

// Two seconds per cycle: one second to grey (180) and one second back to white, repeated until
// stopped by tag.
engine2d::CCAction* pulseAction() {
  return engine2d::CCRepeatForever::create(engine2d::CCSequence::create(
      engine2d::CCTintTo::create(1.0f, 180, 180, 180),
      engine2d::CCTintTo::create(1.0f, 255, 255, 255), nullptr));
}

// Reaches the red tint in 0.1 s. The repeat keeps the action alive so stopOnTargets can find it by
// its tag.
engine2d::CCAction* redAction() {
  return engine2d::CCRepeatForever::create(engine2d::CCTintTo::create(0.1f, 255, 128, 128));
}

}  // namespace

// -- snapping and edge scrolling ---------------------------------------------

void TKGameIsoStageLayer::adjustGrid(GridPoint& cell, TKIsoEntity* entity) {
  // Snaps to the row's align_grid; with no model or row the cell is left as is.
  if (TKBuildingDefault* row = rowOf(entity)) adjustGrid(cell, row->align_grid);
}

void TKGameIsoStageLayer::adjustGrid(GridPoint& cell, int step) {
  // Steps of 0 or 1 mean no snapping. Integer division truncates toward zero, so with step 2,
  // (5,7) becomes (4,6) and x -3 becomes -2.
  if (step < 2) return;
  cell.x = step * (cell.x / step);
  cell.y = step * (cell.y / step);
}

// Returns whole-unit scroll offsets, positive toward the right and top edges, in the touch's own
// coordinates. With width 1000 and x 850: left is 150, and 40 × (1 − 150/300) gives dx 20. At x
// 150 on the left side dx is −20.
CCPoint TKGameIsoStageLayer::edgeScrollOffsetFor(const CCPoint& at, const CCSize& size) {
  const double w = size.width;
  const double h = size.height;
  int dx = 0;
  int dy = 0;
  if (at.x > (1.0 - kEdgeZone) * w) {
    const float left = size.width - at.x;
    dx = static_cast<int>(kEdgeSpeed * (1.0 - left / (kEdgeZone * w)));
  } else if (at.x < kEdgeZone * w) {
    dx = static_cast<int>(-kEdgeSpeed * (1.0 - at.x / (kEdgeZone * w)));
  }
  if (at.y > (1.0 - kEdgeZone) * h) {
    const float left = size.height - at.y;
    dy = static_cast<int>(kEdgeSpeed * (1.0 - left / (kEdgeZone * h)));
  } else if (at.y < kEdgeZone * h) {
    dy = static_cast<int>(-kEdgeSpeed * (1.0 - at.y / (kEdgeZone * h)));
  }
  return CCPoint(static_cast<float>(dx), static_cast<float>(dy));
}

void TKGameIsoStageLayer::_moveAndMapScroll(CCTouch* touch, TKIsoEntity*) {
  // Cleared on every move, so scrolling stops as soon as the finger leaves the zone.
  // moveEnterFrame reads the flag and edgeScrollOffset.
  isEdgeScrolling = false;
  CCSize size = engine2d::CCDirector::sharedDirector()->getWinSize();
  const CCPoint offset = edgeScrollOffsetFor(touch->getLocation(), size);
  // Truncation makes the zone's inner rim scroll nothing. At x 705 of 1000 the step is 0.67, which
  // becomes 0, and the old offset stays unused.
  if (offset.x != 0 || offset.y != 0) {
    edgeScrollOffset = offset;
    isEdgeScrolling = true;
  }
}

// Going through bgLayer's node space takes the map's current scroll and zoom into account before
// the grid conversion.
GridPoint TKGameIsoStageLayer::cellUnder(const CCPoint& windowPoint) {
  return TKMap::openGlToGrid(bgLayer->convertToNodeSpace(windowPoint));
}

// -- tints ---------------------------------------------------------------------

void TKGameIsoStageLayer::_redOrTint(TKIsoEntity* entity, bool canPlace) {
  // The two flags keep a drag from restarting the same endless action on every move. Switching
  // kind stops the other tint first.
  if (entity == nullptr) return;
  if (canPlace) {
    if (isTint) return;
    if (isRedTint) _stopBuildingTintToRed(entity);
    _buildingTint(entity);
  } else {
    if (isRedTint) return;
    if (isTint) _stopBuildingTint(entity);
    _buildingTintToRed(entity);
  }
}

void TKGameIsoStageLayer::_buildingTint(TKIsoEntity* entity) {
  runOnTargets(entity, pulseAction, kTintActionTag);
  isTint = true;
}

void TKGameIsoStageLayer::_stopBuildingTint(TKIsoEntity* entity) {
  // The actions are stopped only on an initialized skin, but the flag is cleared in any case.
  if (entity != nullptr && entity->isSkinInitialized()) stopOnTargets(entity, kTintActionTag);
  isTint = false;
}

void TKGameIsoStageLayer::_buildingTintToRed(TKIsoEntity* entity) {
  runOnTargets(entity, redAction, kRedActionTag);
  // Besides the skin, the object's drawn grid turns red as well.
  entity->setIsGridToRed(true);
  isRedTint = true;
}

void TKGameIsoStageLayer::_stopBuildingTintToRed(TKIsoEntity* entity) {
  stopOnTargets(entity, kRedActionTag);
  entity->setIsGridToRed(false);
  isRedTint = false;
}

// -- holding and lifting ---------------------------------------------------------

void TKGameIsoStageLayer::moveTouchBegan(CCTouch* touch) {
  // In move mode a new press may drop the lifted object (endMoved) instead of starting a hold.
  if (isMoveMode && movingEntity != nullptr) {
    endMoved(touch);
    return;
  }
  if (controller()->isVisitFriendHome() || ShopUI::getIsShopShow()) return;
  // The new touch is retained before the old one is released, so passing the same touch twice
  // cannot free it.
  CC_SAFE_RETAIN(touch);
  CC_SAFE_RELEASE(holdTouch);
  holdTouch = touch;
  holdStartTime = CommUtil::getNowTime();
  if (holdStartTime == 0) holdStartTime = 1;  // 0 means no hold
  // The hold is polled by onMoveCheck rather than timed once; holdChecking and holdStartTime gate
  // each poll.
  schedule(schedule_selector(TKGameIsoStageLayer::onMoveCheck));
  holdChecking = true;
}

void TKGameIsoStageLayer::onMoveCheck(float) {
  if (!holdChecking || holdStartTime == 0 || holdTouch == nullptr) return;
  if (isMoveMode && movingEntity != nullptr) return;
  CCNode* cursor = UIUtil::getContainerByTag(2600);
  // No lift starts while the container under tag 2600 has any children.
  if (cursor != nullptr && cursor->getChildrenCount() > 0) return;
  const int held = CommUtil::getNowTime() - holdStartTime;
  // onMoveCheck keeps firing past kHoldMs, but onMove returns at once after the first call has set
  // movingEntity.
  if (held > kHoldMs) onMove(holdTouch);
}

// Only buildingLayer is searched, so objects kept in floorLayer (roads, see forceStopMoveEntity)
// are never lifted by a hold.
TKIsoEntity* TKGameIsoStageLayer::objectUnderTouch(CCTouch* touch) {
  const GridPoint cell = cellUnder(touch->getLocation());
  CCArray* children = buildingLayer->getChildren();
  if (children == nullptr) return nullptr;
  // The last drawn (front-most) object whose footprint holds the cell.
  for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (entity != nullptr && entity->getModel() != nullptr && entity->checkOver(cell.x, cell.y)) {
      return entity;
    }
  }
  return nullptr;
}

void TKGameIsoStageLayer::onMove(CCTouch* touch) {
  // The touch comes from the scheduled poll and may be null once abandonHold(true) has released
  // it.
  if (movingEntity != nullptr || isMoveMode || touch == nullptr) return;
  TKIsoEntity* entity = objectUnderTouch(touch);
  if (entity == nullptr || isZooAnimal(entity) || !entity->canMove()) return;
  _removeArrow();
  CCSprite* progress = TKTextureController::shared()->createSpriteTryFromSheet("MoveProgressUI.png");
  if (progress != nullptr) {
    progress->setPosition(convertToNodeSpace(touch->getLocation()) + CCPoint(0, kProgressRise));
    progress->setOpacity(0);
    movableLayer->addChild(progress, kHoldProgressTag, kHoldProgressTag);
    engine2d::CCFiniteTimeAction* fade = engine2d::CCFadeIn::create(0.1f);
    // The lift waits for this fade in and out (about 0.2 s). Removing the sprite first
    // (_removeArrow) stops the sequence, so onEnterMoving never runs.
    progress->runAction(engine2d::CCSequence::create(
        fade, fade->reverse(),
        engine2d::CCCallFunc::create(this, callfunc_selector(TKGameIsoStageLayer::onEnterMoving)),
        nullptr));
  }
  // movingEntity set while isMoveMode is false is the "held, not yet lifted" state that
  // moveTouchMoved and abandonHold test.
  movingEntity = entity;
  _buildingTint(entity);
  // Without the sprite there is no animation to wait for, so the object lifts at once.
  if (progress == nullptr) onEnterMoving();
}

// With touchEnded false, the poll stays scheduled and holdTouch kept, but holdChecking false makes
// onMoveCheck return early.
void TKGameIsoStageLayer::abandonHold(bool touchEnded) {
  if (movingEntity != nullptr && !isMoveMode) _stopBuildingTint(movingEntity);
  holdChecking = false;
  // A lifted object is kept; only a pending hold is dropped.
  if (!isMoveMode) movingEntity = nullptr;
  _removeArrow();
  if (touchEnded) {
    unschedule(schedule_selector(TKGameIsoStageLayer::onMoveCheck));
    holdStartTime = 0;
    CC_SAFE_RELEASE_NULL(holdTouch);
  }
}

void TKGameIsoStageLayer::_removeArrow() {
  if (CCNode* progress = movableLayer->getChildByTag(kHoldProgressTag)) {
    progress->stopAllActions();
    progress->removeFromParentAndCleanup(true);
  }
}

void TKGameIsoStageLayer::onEnterMoving() {
  TKIsoEntity* entity = movingEntity;
  if (entity == nullptr || newbieGuide() || isMoveMode) return;
  // The monkey thief sits by a workshop it aims at: that one stays put.
  if (dynamic_cast<TKIsoWorkshop*>(entity) != nullptr && entity->getModel() != nullptr &&
      entity->getModel()->aimedByThief) {
    floatingMessage("monkeyAimedTip");
    // isMoveMode is still false here, so this removes the pulse and clears movingEntity.
    abandonHold(false);
    return;
  }
  holdChecking = false;
  isMoveMode = true;
  // moveStartRect is where putBack returns a refused drop. liftCell stays fixed for
  // forceStopMoveEntity's "did it move" test.
  entity->getIsoRect(moveStartRect);
  liftCell = GridPoint(moveStartRect.x, moveStartRect.y);
  // Where the server has the object: a refused move puts it back there.
  controller()->setMoveOrigin(entity, liftCell);
  // Retained across the reparenting so the object is not freed between parents. Cleanup false
  // keeps its running actions, such as the pulse started in onMove.
  entity->retain();
  entity->removeFromParentAndCleanup(false);
  movableLayer->addChild(entity);
  entity->release();
  UIUtil::setCursorDragging(true);
  entity->setIsDrawGrid(true);
  _showRotateTick();
  _removeArrow();
  if (isLinked(entity)) links()->endRefreshIso(entity, true);
}

// Returns true for every zoo animal, even when the newbie guide blocks the lift, so the caller
// treats the animal as handled.
bool TKGameIsoStageLayer::animalEnterMoving(TKIsoEntity* entity) {
  if (!isZooAnimal(entity)) return false;
  if (newbieGuide()) return true;
  movingEntity = entity;
  onEnterMoving();
  isAniMoving = true;
  return true;
}

bool TKGameIsoStageLayer::liftForMove(TKIsoEntity* entity) {
  // onEnterMoving removes the object from its parent, so an unparented object is refused.
  // movingEntity is cleared again when the lift did not happen.
  if (entity == nullptr || isMoveMode || entity->getParent() == nullptr) return false;
  movingEntity = entity;
  onEnterMoving();
  if (!isMoveMode) movingEntity = nullptr;
  return isMoveMode;
}

void TKGameIsoStageLayer::_showRotateTick() {
  TKBuildingDefault* row = rowOf(movingEntity);
  const std::string type = row != nullptr ? row->type : std::string();
  // Pastures and animals get no menu. Decorations other than the barn ids get the plain tips;
  // every other type, barns included, gets the rotate menu.
  if (type == "pasture" || type == "animal") return;
  const int id = row != nullptr ? TKModelRows::idOf(row) : 0;
  const bool barn = id == kBarnIds[0] || id == kBarnIds[1];
  if (type == "decoration" && !barn) {
    ClickTips::shared()->show(movingEntity, id);
    return;
  }
  CCArray* buttons = CCArray::create(CCString::create("refreshBtn"), CCInteger::create(11), nullptr);
  ClickTips::shared()->showRotate(movingEntity, buttons);
}

// -- dragging and dropping ---------------------------------------------------------

bool TKGameIsoStageLayer::moveTouchMoved(CCTouch* touch) {
  // A shop drag takes precedence over any hold or lift while isBuy is set.
  if (movableLayer->getChildByTag(kShopDragTag) != nullptr && isBuy) {
    shopDragMoved(touch);
    return true;
  }
  if (movingEntity == nullptr) return false;
  if (!isMoveMode) {
    // A finger that slides before the object lifted gives the hold up.
    const CCPoint delta = touch->getDelta();
    // Only when moveableCheck passes. A delta of (0.5, 2) exceeds the 1.0 limit in y and gives the
    // hold up.
    if (moveableCheck(touch) &&
        (std::fabs(delta.x) > kHoldSlide || std::fabs(delta.y) > kHoldSlide)) {
      abandonHold(false);
    }
    // False lets ccTouchMoved carry on with its own drag handling of the map.
    return false;
  }
  // moveTouchEnded reads this to tell a real drag from the release of the press that lifted the
  // object.
  ++moveCount;
  UIUtil::setCursorDragging(true);
  GridPoint cell = cellUnder(touch->getLocation());
  adjustGrid(cell, movingEntity);
  // Only the position follows the drag; tiles are taken on the drop (_doMove), except for linked
  // pieces.
  movingEntity->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
  const bool canPlace = controller()->canMoveCheck(buildingLayer, movingEntity, cell);
  _redOrTint(movingEntity, canPlace);
  _moveAndMapScroll(touch, movingEntity);
  // While the map scrolls, moveEnterFrame updates linked pieces instead.
  if (!isEdgeScrolling) dragLinked(movingEntity, cell, canPlace);
  return true;
}

bool TKGameIsoStageLayer::moveTouchEnded(CCTouch* touch) {
  if (shopDragEnded(touch)) return true;
  if (movingEntity == nullptr) {
    abandonHold(true);
    return false;
  }
  // n is the count before this release. Lifting by a hold and letting go without moving gives n 0
  // and moveCount 0, so the object stays lifted; the next release has n 1 and runs _doMove.
  const int n = moveEndCount++;
  isEdgeScrolling = false;
  if (isMoveMode) {
    // The release of a tap that endMoved found on the menu buttons is used up here without
    // placing.
    if (tapOnMenuButtons) {
      tapOnMenuButtons = false;
    } else if (n > 0 || moveCount > 0) {
      _doMove();
    }
    // Stops hold polling but leaves move mode on; the object is only put down by
    // forceStopMoveEntity.
    unschedule(schedule_selector(TKGameIsoStageLayer::onMoveCheck));
    holdStartTime = 0;
    CC_SAFE_RELEASE_NULL(holdTouch);
    return true;
  }
  abandonHold(true);
  return false;
}

// Returns to moveStartRect, not necessarily to liftCell, because an accepted _doMove moves
// moveStartRect. A red tint gives way to the pulse.
void TKGameIsoStageLayer::putBack(TKIsoEntity* entity) {
  entity->setPosition(TKMap::gridToOpengl(moveStartRect.x, moveStartRect.y));
  if (isLinked(entity)) {
    entity->moveToGrid(moveStartRect.x, moveStartRect.y);
    entity->initTiles();
    links()->endRefreshIso(entity, false);
    links()->refreshIsoDec(entity);
  }
  ClickTips::shared()->updatePosition(true);
  if (isRedTint) {
    _stopBuildingTintToRed(entity);
    if (!isTint) _buildingTint(entity);
  }
}

void TKGameIsoStageLayer::_doMove() {
  TKIsoEntity* entity = movingEntity;
  if (entity == nullptr) return;
  // ccTouchEnded stores lastTouchPos before it calls moveTouchEnded, so this is the release point.
  GridPoint cell = cellUnder(lastTouchPos);
  adjustGrid(cell, entity);
  if (controller()->canMoveCheck(buildingLayer, entity, cell)) {
    entity->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
    entity->moveToGrid(cell.x, cell.y);
    entity->initTiles();
    // A later refused drop now returns here.
    entity->getIsoRect(moveStartRect);
    _redOrTint(entity, true);
  } else {
    putBack(entity);
  }
}

void TKGameIsoStageLayer::endMoved(CCTouch* touch) {
  if (!isMoveMode || movingEntity == nullptr) return;
  const GridPoint cell = cellUnder(touch->getLocation());
  // A press on the object's own footprint keeps it lifted for further dragging.
  if (movingEntity->checkOver(cell.x, cell.y)) return;
  if (ClickTips::shared()->isTouchInTipButtons(touch)) {
    tapOnMenuButtons = true;
    return;
  }
  forceStopMoveEntity();
}

void TKGameIsoStageLayer::forceStopMoveEntity() {
  TKIsoEntity* entity = movingEntity;
  if (!isMoveMode || entity == nullptr) return;
  // The cell is taken from the object's snapped position, not from the touch, and is checked again
  // after the possible putBack.
  GridPoint cell = TKMap::openGlToGrid(entity->getPosition());
  if (!controller()->canMoveCheck(buildingLayer, entity, cell)) putBack(entity);
  entity->retain();
  entity->removeFromParentAndCleanup(false);
  TKBuildingDefault* row = rowOf(entity);
  // Roads return to floorLayer; everything else, whichever layer it came from, goes to
  // buildingLayer.
  if (row != nullptr && row->baseType == "road") {
    floorLayer->addChild(entity);
  } else {
    buildingLayer->addChild(entity);
  }
  entity->release();
  cell = TKMap::openGlToGrid(entity->getPosition());
  entity->moveToGrid(cell.x, cell.y);
  entity->initTiles();
  if (isLinked(entity)) links()->endRefreshIso(entity, false);
  // Let go where it was lifted, the object has not moved: nothing to tell.
  if (cell != liftCell) controller()->doMoved(buildingLayer, entity);
  TKLayerUtil::shared()->renderScene(buildingLayer);
  _stopBuildingTint(entity);
  if (isRedTint) _stopBuildingTintToRed(entity);
  isAniMoving = false;
  entity->setIsDrawGrid(false);
  UIUtil::setCursorDragging(false);
  moveStateRefresh();
}

// holdTouch and the onMoveCheck schedule are left alone; moveTouchEnded and abandonHold deal with
// them.
void TKGameIsoStageLayer::moveStateRefresh() {
  ClickTips::shared()->close();
  isMoveMode = false;
  movingEntity = nullptr;
  tapOnMenuButtons = false;
  moveEndCount = 0;
  moveCount = 0;
  isTint = false;
  isRedTint = false;
}

void TKGameIsoStageLayer::moveEnterFrame() {
  if (!isEdgeScrolling) return;
  CCNode* shopNode = movableLayer->getChildByTag(kShopDragTag);
  // Moves the lifted object in move mode; otherwise the shop drag node, but only if that node is a
  // map object.
  TKIsoEntity* entity = isMoveMode ? movingEntity : dynamic_cast<TKIsoEntity*>(shopNode);
  if (entity == nullptr) return;
  // The finger may be still while the map scrolls beneath it, so the cell under lastTouchPos is
  // worked out again each time.
  GridPoint cell = cellUnder(lastTouchPos);
  adjustGrid(cell, entity);
  entity->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
  if (TKViewport* viewport = controller()->getMapViewport()) {
    // The scroll comes after the reposition, so the object catches up with the scrolled map on the
    // next call.
    viewport->scrollBy(edgeScrollOffset, nullptr, -1.0f);
  }
  const bool canPlace = controller()->canMoveCheck(buildingLayer, entity, cell);
  _redOrTint(entity, canPlace);
  if (isLinked(entity)) {
    if (canPlace) {
      entity->moveToGrid(cell.x, cell.y);
      entity->initTiles();
    }
    links()->refreshIsoDec(entity);
  }
}

// -- the shop's drop -------------------------------------------------------------

void TKGameIsoStageLayer::shopDragMoved(CCTouch* touch) {
  // Only called by moveTouchMoved after it has found this node, so node is not null here.
  CCNode* node = movableLayer->getChildByTag(kShopDragTag);
  node->setVisible(true);
  auto* entity = dynamic_cast<TKIsoEntity*>(node);
  if (entity == nullptr) {
    // A node that is not a map object, such as a tool, follows the finger freely without snapping
    // or tints.
    node->setPosition(movableLayer->convertToNodeSpace(touch->getLocation()));
    _moveAndMapScroll(touch, nullptr);
    return;
  }
  GridPoint cell = cellUnder(touch->getLocation());
  adjustGrid(cell, entity);
  entity->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
  const bool canPlace = controller()->canMoveCheck(buildingLayer, entity, cell);
  dragLinked(entity, cell, canPlace);
  entity->setIsDrawGrid(true);
  _redOrTint(entity, canPlace);
  _moveAndMapScroll(touch, entity);
}

bool TKGameIsoStageLayer::shopDragEnded(CCTouch* touch) {
  CCNode* node = movableLayer->getChildByTag(kShopDragTag);
  if (node == nullptr || !isBuy) return false;
  // The buy flags are cleared before any branch, so every path below ends the purchase drag.
  isBuy = false;
  isEdgeScrolling = false;
  UIUtil::setCursorDragging(false);
  // The drag out of the shop is over: the shop takes its touches again.
  TKGlobalData::shared()->isBuyingFromShop = false;
  node->setVisible(true);
  auto* entity = dynamic_cast<TKIsoEntity*>(node);
  GridPoint cell = cellUnder(touch->getLocation());
  if (dynamic_cast<TKIsoPet*>(node) != nullptr) {
    // A pet goes to its house when dropped on free ground.
    adjustGrid(cell, entity);
    // retain and release keep the pet alive across doToolUpAction and its removal, without
    // cleanup.
    node->retain();
    doToolUpAction(cell, node);
    node->removeFromParentAndCleanup(false);
    node->release();
    return true;
  }
  if (entity == nullptr || dynamic_cast<TKIsoPastureAnimal*>(node) != nullptr) {
    // A tool or a pasture animal goes to the object under it, if any.
    node->retain();  // a pasture taking the animal lets go of it
    doToolUpAction(cell, node);
    node->removeFromParentAndCleanup(true);
    node->release();
    // The node is gone without the stop calls, so the tint flags are reset by hand.
    isTint = isRedTint = false;
    return true;
  }
  adjustGrid(cell, entity);
  entity->setPosition(TKMap::gridToOpengl(cell.x, cell.y));
  if (!controller()->canMoveCheck(buildingLayer, entity, cell)) {
    floatingMessage("putInRightPlace");
    if (ShopUI* shop = ShopUI::shared()) {
      // A special tree not placed is the one the offer gives next time.
      const int tree = entity->getModel() != nullptr ? entity->getModel()->itemId : 0;
      if (tree >= 210008 && tree <= 210010) shop->setlastSpecialTree(tree);
      if (tree >= 210012 && tree <= 210014) shop->setlastSpecialForest(tree);
      TKPopupManager::shared()->showPopup(shop, false, nullptr, nullptr, true);
    }
    // Tiles held during the drag are given back before the unplaced object is discarded.
    entity->clearTiles();
    if (auto* piece = dynamic_cast<TKIsoDecoration*>(entity); piece != nullptr && isLinked(piece)) {
      links()->deleteIsoEntity(piece);
      links()->endRefreshIso(piece, false);
    }
    entity->removeFromParentAndCleanup(true);
    isTint = isRedTint = false;
    return true;
  }
  // From here ownership passes either to the payment check path (the release below) or to
  // dobuyEntityAct.
  entity->retain();
  entity->removeFromParentAndCleanup(false);
  // Only a result of 1 completes the purchase now.
  if (ShopUtil::shared()->checkCanBuy(entity) != 1) {
    // Not paid for now: the payment check holds the object while it offers
    // the shortfall, and finishes the purchase when the offer is taken.
    isTint = isRedTint = false;
    entity->release();
    return true;
  }
  ShopUtil::shared()->setIsoEntity(nullptr);
  dobuyEntityAct(entity);  // releases it
  return true;
}

// Ends with a release that uses up the caller's retain, so callers must retain the entity
// beforehand, as shopDragEnded does.
void TKGameIsoStageLayer::dobuyEntityAct(TKIsoEntity* entity) {
  if (entity == nullptr) return;
  controller()->doBuyIsoEntity(entity);
  if (isTint) _stopBuildingTint(entity);
  if (isRedTint) _stopBuildingTintToRed(entity);
  entity->setIsDrawGrid(false);
  if (isLinked(entity)) links()->endRefreshIso(entity, false);
  entity->release();
}

}  // namespace TillKeep
