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

TKGameUILayer* TKGameUILayer::create() {
  auto* layer = new TKGameUILayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

TKGameUILayer::~TKGameUILayer() { CC_SAFE_RELEASE(mask); }

bool TKGameUILayer::init() {
  if (!engine2d::CCLayer::init()) return false;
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
  if (mask->getParent() != nullptr) return;
  addChild(mask, kMaskZ);
  mask->getLoadingWindow()->startLoadingAnimation();
}

void TKGameUILayer::hideMaskLayer(engine2d::CCObject*) {
  if (mask->getParent() != this) return;
  mask->getLoadingWindow()->stopLoadingAnimation();
  removeChild(mask, false);
}

bool TKGameUILayer::friendBarOpen() { return popupLayer->getChildByTag(kFriendBarTag) != nullptr; }

GridPoint TKGameUILayer::cellUnder(engine2d::CCTouch* touch) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return TKMap::openGlToGrid(touch->getLocation());
  return TKMap::openGlToGrid(stage->convertToNodeSpace(touch->getLocation()));
}

// The tap menu's own buttons and its closing come with the tap menu; here
// the touch is only claimed for the drag that may follow.
bool TKGameUILayer::ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  if (friendBarOpen()) return false;
  if (TKGlobalData::shared()->isTouchInShop) {
    isUiDragged = false;
    return false;
  }
  touchBeganPoint = touch->getLocation();
  uiTouchBeganPoint = touch->getLocation();
  lastMoveDistance = 0;
  isUiDragged = false;
  return true;
}

void TKGameUILayer::ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  const CCPoint at = touch->getLocation();
  if (!isUiDragged) {
    isUiDragged = std::fabs(at.x - uiTouchBeganPoint.x) > kDragThreshold ||
                  std::fabs(at.y - uiTouchBeganPoint.y) > kDragThreshold;
  }
  TKGlobalData* global = TKGlobalData::shared();
  if (global->stageAniMovingAtTipTouch) isUiDragged = false;
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    stage->setLastTouchPos(at);
  }
  if (!moveableCheck(touch) || global->isTouchInShop || friendBarOpen()) return;
  if (cursorLayer->getChildrenCount() > 0) CursorController::shared()->updateCursor(at);
  if (engine2d::CCNode* cursorNode = cursorLayer->getChildByTag(kCursorNodeTag)) {
    cursorNode->setPosition(at);
    onFingerOver(cellUnder(touch));
  }
}

void TKGameUILayer::ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  if (TKGlobalData::shared()->isTouchInShop || friendBarOpen()) return;
  highlightedTouchEnd(cellUnder(touch));
  cursorLayer->removeChildByTag(kCursorNodeTag, true);
}

void TKGameUILayer::ccTouchCancelled(engine2d::CCTouch*, engine2d::CCEvent*) {}

void TKGameUILayer::ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent* event) {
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
  thisOverTime = CommUtil::getNowTime();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return;
  engine2d::CCArray* children = stage->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (entity != nullptr && checkOvered(entity, cell.x, cell.y)) break;
  }
}

bool TKGameUILayer::checkOvered(TKIsoEntity* entity, int x, int y) {
  if (entity == nullptr || !entity->isVisible()) return false;
  if (entity->checkOver(x, y)) {
    if (entity->getIsOverMyContent() && thisOverTime - lastOverTime <= kOverRepeatMs) {
      entity->setIsOverMyContent(false);
      return true;
    }
    entity->setIsOverMyContent(true);
    entity->onFingerOver();
    entity->setIsHighlighted(true);
    lastOverTime = CommUtil::getNowTime();
    return false;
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
