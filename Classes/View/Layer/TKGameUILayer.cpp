/*
 * Builds the interface layer's child containers and routes finger input between the tap menu, the
 * dragged cursor and the farm stage. init creates the loot, popup and cursor containers and a
 * retained mask. onEnter attaches the HUD, registers for input and subscribes to the mask
 * notifications, and onExit undoes the registration and subscriptions. ccTouchBegan records where
 * a touch starts and may act on the tap menu, ccTouchMoved latches the drag flag, moves the cursor
 * and lights map objects, and ccTouchEnded clears highlights, applies tools and drops the cursor.
 * Shared TKGlobalData flags gate each of these steps.
 */
#include "View/Layer/TKGameUILayer.h"

#include <cmath>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKInputController.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/UI/LoadingWindow.h"
#include "View/Layer/UI/TKLayerCursor.h"
#include "View/Layer/UI/TKLayerLoot.h"
#include "View/Layer/UI/TKLayerPopup.h"
#include "View/Layer/UI/TKMaskLayer.h"

using engine2d::CCPoint;

namespace TillKeep {

namespace {
const int kFriendBarTag = 2401;

// Makes a layer of the given type at the origin and adds it with the tag as both tag and z-order,
// so popup (2400) draws below loot (2500, 2501) and loot below the cursor layer (2600). It returns
// nullptr when creation fails, and then init fails too.
template <typename Layer>
Layer* addContainer(engine2d::CCNode* parent, int tag) {
  Layer* layer = Layer::create();
  if (layer == nullptr) return nullptr;
  layer->setPosition(CCPoint(0, 0));
  layer->setAnchorPoint(CCPoint(0, 0));
  parent->addChild(layer, tag, tag);
  return layer;
}
}  // namespace

// A failed init deletes the object and yields nullptr. On success the layer is autoreleased, so it
// lives only while something retains it.
TKGameUILayer* TKGameUILayer::create() {
  auto* layer = new TKGameUILayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Balances the retain taken in init, which is what keeps the mask alive while hideMaskLayer has it
// out of the tree.
TKGameUILayer::~TKGameUILayer() { CC_SAFE_RELEASE(mask); }

bool TKGameUILayer::init() {
  if (!engine2d::CCLayer::init()) return false;
  // Single-touch and multi-touch callbacks are both used: registerWithTouchDispatcher adds a
  // targeted and a standard delegate, and the multi-touch handlers forward one-finger cursor drags
  // to the single-touch ones.
  setTouchMode(engine2d::kCCTouchesAllAtOnce);
  lootLayer = addContainer<TKLayerLoot>(this, kLootTag);
  lootLayer2 = addContainer<TKLayerLoot>(this, kLoot2Tag);
  popupLayer = addContainer<TKLayerPopup>(this, kPopupTag);
  cursorLayer = addContainer<TKLayerCursor>(this, kCursorTag);
  if (lootLayer == nullptr || lootLayer2 == nullptr || popupLayer == nullptr ||
      cursorLayer == nullptr) {
    return false;
  }
  mask = TKMaskLayer::create();
  if (mask == nullptr) return false;
  mask->retain();
  return true;
}

void TKGameUILayer::onEnter() {
  engine2d::CCLayer::onEnter();
  TKInputController::shared()->addStandardTouchEnabledLayer(this);
  // The HUD lives in this layer; it is loaded once and stays when the layer
  // comes back.
  Gui* hud = Gui::shared();
  engine2d::CCNode* shown = hud->getDisplyObject();
  // The HUD is shown only when it has no display object yet or that object sits under another
  // parent, so re-entering does not add it twice.
  if (shown == nullptr || shown->getParent() != this) hud->show(this);
  NotifyUtil* notify = NotifyUtil::shared();
  notify->addObserver(this, callfuncO_selector(TKGameUILayer::showMaskLayer), "ShowMaskLayer",
                      nullptr);
  notify->addObserver(this, callfuncO_selector(TKGameUILayer::hideMaskLayer), "HideMaskLayer",
                      nullptr);
}

void TKGameUILayer::onExit() {
  TKInputController::shared()->removeStandardTouchEnabledLayer(this);
  NotifyUtil::shared()->removeObserver(this, "ShowMaskLayer");
  NotifyUtil::shared()->removeObserver(this, "HideMaskLayer");
  engine2d::CCLayer::onExit();
}

void TKGameUILayer::registerWithTouchDispatcher() {
  engine2d::CCTouchDispatcher* dispatcher =
      engine2d::CCDirector::sharedDirector()->getTouchDispatcher();
  dispatcher->addTargetedDelegate(this, kTouchPriority, false);
  dispatcher->addStandardDelegate(this, kTouchPriority);
}

void TKGameUILayer::showMaskLayer(engine2d::CCObject*) {
  // Any parent at all blocks the add, so repeated ShowMaskLayer notifications neither add the mask
  // again nor restart its animation.
  if (mask->getParent() != nullptr) return;
  addChild(mask, kMaskZ);
  mask->getLoadingWindow()->startLoadingAnimation();
}

void TKGameUILayer::hideMaskLayer(engine2d::CCObject*) {
  // Acts only when this layer is the mask's parent, so a stray HideMaskLayer is ignored. The
  // animation stops before the mask is removed.
  if (mask->getParent() != this) return;
  mask->getLoadingWindow()->stopLoadingAnimation();
  removeChild(mask, false);
}

bool TKGameUILayer::friendBarOpen() { return popupLayer->getChildByTag(kFriendBarTag) != nullptr; }

// Converts into the stage's own coordinates so that the stage's position and scale are taken into
// account. With no stage, the raw touch location is used.
GridPoint TKGameUILayer::cellUnder(engine2d::CCTouch* touch) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return TKMap::openGlToGrid(touch->getLocation());
  return TKMap::openGlToGrid(stage->convertToNodeSpace(touch->getLocation()));
}

// Declines the touch (false) while the friend bar is open or the shop has the touch. Otherwise it
// records the start point, resets the drag flag, handles the tap menu's buttons if the menu is up,
// and returns true.
bool TKGameUILayer::ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  if (friendBarOpen()) return false;
  TKGlobalData* global = TKGlobalData::shared();
  if (global->isTouchInShop) {
    isUiDragged = false;
    return false;
  }
  touchBeganPoint = touch->getLocation();
  uiTouchBeganPoint = touch->getLocation();
  lastMoveDistance = 0;
  isUiDragged = false;
  if (!tapMenuShown()) return true;
  ClickTips* menu = ClickTips::shared();
  if (menu->isTouchInBtn(touch)) {
    global->isTouchOnTipButton = true;
    TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    // Recording whether the stage was moving at this moment lets ccTouchMoved keep treating the
    // rest of this touch as a tap.
    global->stageAniMovingAtTipTouch = stage != nullptr && stage->getIsAniMoving();
  }
  // With a progress bar and a visible speed button, a tap on that button speeds up, and a tap
  // outside every menu button closes the menu.
  if (menu->getprogressBar() != nullptr && menu->isSpeedBtnVisible()) {
    if (menu->isTouchInSpeedButon(touch)) {
      menu->speedUpClick();
    } else if (!menu->isTouchInBtn(touch)) {
      menu->close();
    }
  }
  return true;
}

bool TKGameUILayer::tapMenuShown() { return popupLayer->getChildByTag(ClickTips::kTag) != nullptr; }

void TKGameUILayer::ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  const CCPoint at = touch->getLocation();
  // The flag latches: once the finger goes more than 20 from the start in x or in y, it stays true
  // until the next ccTouchBegan. From (100, 100), a move to (115, 125) sets it, since 25 > 20.
  if (!isUiDragged) {
    isUiDragged = std::fabs(at.x - uiTouchBeganPoint.x) > kDragThreshold ||
                  std::fabs(at.y - uiTouchBeganPoint.y) > kDragThreshold;
  }
  TKGlobalData* global = TKGlobalData::shared();
  // While stageAniMovingAtTipTouch is set, the touch never counts as a drag, whatever the
  // distance.
  if (global->stageAniMovingAtTipTouch) isUiDragged = false;
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    stage->setLastTouchPos(at);
  }
  if (!moveableCheck(touch) || global->isTouchInShop || friendBarOpen()) return;
  if (cursorLayer->getChildrenCount() > 0) CursorController::shared()->updateCursor(at);
  if (cursorLayer->getChildrenCount() > 0) {
    // Keep the tool's information box or lock panel on screen.
    auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
    engine2d::CCNode* cursorNode = cursorLayer->getChildByTag(kCursorNodeTag);
    if (tool != nullptr && cursorNode != nullptr) {
      if (engine2d::CCNode* info = cursorNode->getChildByTag(GameTool::kInfoTag)) {
        tool->adjustInfoNodePosition(info);
      }
      if (engine2d::CCNode* lock = cursorNode->getChildByTag(GameTool::kLockTag)) {
        tool->adjustInfoNodePosition(lock);
      }
    }
  }
  // When a cursor node exists, it follows the finger and the object under it lights up. Otherwise
  // an open tap menu follows a moving stage, or, with no cursor drag on, closes and drops its
  // highlight.
  if (engine2d::CCNode* cursorNode = cursorLayer->getChildByTag(kCursorNodeTag)) {
    cursorNode->setPosition(at);
    onFingerOver(cellUnder(touch));
  } else if (tapMenuShown()) {
    TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    const bool moveMode = stage != nullptr && stage->getIsAniMoving();
    if (moveMode) {
      ClickTips::shared()->updatePosition(false);
    } else if (!UIUtil::getCursorDragging()) {
      ClickTips::shared()->close();
      ClickTips::shared()->setIsoHighLight(false);
    }
  }
}

void TKGameUILayer::ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  if (TKGlobalData::shared()->isTouchInShop || friendBarOpen()) return;
  const GridPoint cell = cellUnder(touch);
  highlightedTouchEnd(cell);
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  const bool moveMode = stage != nullptr && stage->getIsAniMoving();
  engine2d::CCNode* cursorNode = cursorLayer->getChildByTag(kCursorNodeTag);
  if (tapMenuShown()) {
    ClickTips* menu = ClickTips::shared();
    if (UIUtil::getCursorDragging() && !moveMode) {
      menu->showClickButton();
    } else if (!menu->isTouchInBtn(touch) && !moveMode) {
      menu->close();
      menu->setIsoHighLight(false);
    }
    // A tool is applied to the release cell only when the touch was a drag and a cursor node is
    // still present.
    if (isUiDragged && cursorNode != nullptr) menu->doToolUpAction(cell.x, cell.y);
  }
  // Lifting the finger while holding the rod ends the fishing.
  auto* rod = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  if (rod != nullptr && rod->kind == 24 && rod->target != nullptr) {
    // The extra retain keeps the tool alive through doToolUpAction, even if that call lets go of
    // it elsewhere.
    rod->retain();
    rod->target->doToolUpAction(nullptr);
    rod->release();
  }
  if (cursorNode != nullptr) CursorController::shared()->removeCursor();
  UIUtil::setCursorDragging(false);
}

void TKGameUILayer::ccTouchCancelled(engine2d::CCTouch*, engine2d::CCEvent*) {}

void TKGameUILayer::ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent* event) {
  // Multi-touch moves reach the single-touch handler only during a cursor drag with exactly one
  // finger. Other touch sets are ignored here.
  if (TKGlobalData::shared()->isCursorDragging && touches->count() == 1) {
    ccTouchMoved(static_cast<engine2d::CCTouch*>(touches->anyObject()), event);
  }
}

void TKGameUILayer::ccTouchesEnded(engine2d::CCSet* touches, engine2d::CCEvent* event) {
  if (TKGlobalData::shared()->isCursorDragging && touches->count() == 1) {
    ccTouchEnded(static_cast<engine2d::CCTouch*>(touches->anyObject()), event);
  }
}

void TKGameUILayer::onFingerOver(GridPoint cell) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return;
  engine2d::CCArray* children = stage->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    // Every object is checked: those the finger left are unmarked.
    if (entity != nullptr) checkOvered(entity, cell.x, cell.y);
  }
}

bool TKGameUILayer::checkOvered(TKIsoEntity* entity, int x, int y) {
  // An invisible object returns false at once and keeps whatever marks it had. On a miss, the
  // highlight is removed only if set, and the over-content mark is always cleared.
  if (entity == nullptr || !entity->isVisible()) return false;
  if (entity->checkOver(x, y)) {
    entity->setIsOverMyContent(true);
    entity->onFingerOver();
    entity->setIsHighlighted(true);
    return true;
  }
  if (entity->getIsHighlighted()) {
    BuildingUtil::buildingHighlighted(false, entity);
    entity->setIsHighlighted(false);
  }
  entity->setIsOverMyContent(false);
  return false;
}

void TKGameUILayer::highlightedTouchEnd(GridPoint) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return;
  engine2d::CCArray* children = stage->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (entity != nullptr && entity->getIsHighlighted()) {
      BuildingUtil::buildingHighlighted(false, entity);
      entity->setIsHighlighted(false);
    }
  }
}

}  // namespace TillKeep
