// The stage's touches: telling a tap from a drag, finding the map object
// under the finger and handing it the tap, the empty-ground double tap that
// zooms the map, and animals or pets dropped from the shop.

#include <cmath>

#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/ShopUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;

namespace TillKeep {

namespace {

const int kPopupLayerTag = 2400;
const int kFriendBarTag = 2401;
const int kShopTag = 2402;
const int kProgressBarTag = 2405;
const int kFriendMailTag = 2460;
const int kCursorLayerTag = 2600;
const int kCursorNodeTag = 2601;
// Map objects that only count when the finger is on their footprint.
const int kFenceItemId = 200002;
const int kLapsItemId = 200033;
const int kLapsTrackItemId = 200035;

CCNode* popupLayer() { return UIUtil::getContainerByTag(kPopupLayerTag); }

bool popupHolds(int tag) {
  CCNode* layer = popupLayer();
  return layer != nullptr && layer->getChildByTag(tag) != nullptr;
}

bool outsidePopupLayer(const CCPoint& location) {
  CCNode* layer = popupLayer();
  return layer == nullptr || !layer->boundingBox().containsPoint(location);
}

bool isRailingItem(int id) {
  return id == TKIsoUnmoveable2::kRailingNorth || id == TKIsoUnmoveable2::kRailingEast ||
         id == TKIsoUnmoveable2::kRailingSouth || id == TKIsoUnmoveable2::kRailingWest;
}

int itemIdOf(TKIsoEntity* entity) {
  TKEntity* model = entity != nullptr ? entity->getModel() : nullptr;
  if (model == nullptr) return 0;
  if (model->itemId != 0) return model->itemId;
  return model->buildingRow != nullptr ? model->buildingRow->id : 0;
}

// Whether a shown part of the object's picture (a node of its skin with a
// size: an image, a railing piece, a bubble) lies under the world point.
// The object's box is only its nominal display rectangle, which for some
// (the animal zone's railings) spans far more than they draw.
bool drawnAt(CCNode* node, const CCPoint& world) {
  if (node == nullptr || !node->isVisible()) return false;
  const engine2d::CCSize size = node->getContentSize();
  if (size.width > 0 && size.height > 0 &&
      engine2d::CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height),
                                           node->nodeToWorldTransform())
          .containsPoint(world)) {
    return true;
  }
  CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (drawnAt(static_cast<CCNode*>(children->objectAtIndex(i)), world)) return true;
  }
  return false;
}

bool pictureUnder(TKIsoEntity* entity, const CCPoint& world) {
  return drawnAt(entity->getSkin(), world);
}

}  // namespace

TKIsoEntity* TKGameIsoStageLayer::patchAt(const GridPoint& cell) {
  TKTile* tile = TKTileManager::shared()->getTile(cell.x, cell.y, 1);
  if (tile == nullptr || tile->getisExpaned()) return nullptr;
  return tile->getexpanedEntity();
}

bool TKGameIsoStageLayer::ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  if (popupHolds(kShopTag) || popupHolds(kFriendBarTag) || popupHolds(kFriendMailTag)) {
    return true;
  }
  lastTouchPos = touch->getLocation();
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  if (viewport != nullptr && !viewport->getTouchable()) return false;

  const GridPoint cell = TKMap::openGlToGrid(convertToNodeSpace(touch->getLocation()));
  TKGlobalData* global = TKGlobalData::shared();
  global->isTouchOnTipButton = false;
  touchBeganPoint = touch->getLocation();
  lastMoveDistance = 0;
  isDragged = false;
  // In move mode the lifted object and its menu have every touch.
  if (isMoveMode) {
    moveTouchBegan(touch);
    return true;
  }
  touchedPatch = patchAt(cell);
  if (touchedPatch != nullptr) touchedPatch->setIsHighlighted(true);

  if (global->isTouchInShop) return false;
  if (popupHolds(kProgressBarTag)) {
    TKPopupManager::shared()->closePopup();
    return false;
  }
  if (popupHolds(ClickTips::kTag)) {
    // The open menu keeps its touches; only in move mode does the stage
    // take those that miss its mate and speed-up buttons.
    ClickTips* menu = ClickTips::shared();
    if (!isAniMoving) return false;
    if (menu->isTouchInMateBtn(touch) || menu->isTouchInSpeedButon(touch)) return false;
  }
  if (TKLevelOpenLayer::shared()->getIsShow()) TKLevelOpenLayer::shared()->hide();

  CCNode* cursorLayer = UIUtil::getContainerByTag(kCursorLayerTag);
  if (cursorLayer != nullptr && cursorLayer->getChildByTag(kCursorNodeTag) != nullptr) {
    if (UIUtil::getCursorDragging() && outsidePopupLayer(touch->getLocation())) {
      UIUtil::removeChildren(kPopupLayerTag);
    }
    return true;
  }
  if (movableLayer->getChildByTag(kShopDragTag) != nullptr) {
    if (UIUtil::getCursorDragging() && outsidePopupLayer(touch->getLocation())) {
      if (ShopUI* shop = ShopUI::shared()) shop->close();
    }
    return true;
  }
  if (popupHolds(kFriendBarTag) || popupHolds(kShopTag) ||
      TKGameController::shared()->isVisitFriendHome()) {
    return true;
  }
  if (!isAniMoving) {
    ClickTips* menu = ClickTips::shared();
    menu->close();
    menu->setIsoHighLight(false);
  }
  // A press on an object may become a hold that lifts it.
  moveTouchBegan(touch);
  return true;
}

void TKGameIsoStageLayer::ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  lastTouchPos = touch->getLocation();
  // A held, lifted or bought object follows the finger.
  if (moveTouchMoved(touch)) return;
  if (TKGlobalData::shared()->isTouchInShop || popupHolds(kFriendBarTag) ||
      popupHolds(kFriendMailTag) || !moveableCheck(touch)) {
    return;
  }
  if (touchedPatch != nullptr) {
    touchedPatch->setIsHighlighted(false);
    touchedPatch = nullptr;
  }
  if (engine2d::ccpDistance(touchBeganPoint, touch->getLocation()) >= kTapSlop) isDragged = true;
}

void TKGameIsoStageLayer::ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  TKGlobalData* global = TKGlobalData::shared();
  if (popupHolds(kShopTag)) {
    if (!global->isTouchInShop) {
      if (ShopUI* shop = ShopUI::shared()) shop->close();
    }
    return;
  }
  if (popupHolds(kFriendBarTag) || popupHolds(kFriendMailTag)) {
    // A touch on the farm puts the friend bar or the mailbox away.
    if (popupHolds(kFriendBarTag)) TKFriendLayer2::shared()->hide();
    if (popupHolds(kFriendMailTag)) TKNewFriendMailLayer::shared()->hide();
    return;
  }
  const CCPoint location = touch->getLocation();
  lastTouchPos = location;
  // The drop of a lifted or bought object, or the end of a hold.
  if (moveTouchEnded(touch)) {
    UIUtil::setCursorDragging(false);
    return;
  }
  const CCPoint p = convertToNodeSpace(location);
  TKIsoEntity* target = getObjectByPoint(p.x, p.y);
  const GridPoint cell = TKMap::openGlToGrid(p);

  // Only the inner three fifths of a water object splash.
  TKEntity* model = target != nullptr ? target->getModel() : nullptr;
  if (model != nullptr && model->buildingRow != nullptr && model->buildingRow->splashWater == 1) {
    const double w = model->buildingRow->gridWidth;
    const double h = model->buildingRow->gridHeight;
    const int x0 = model->isoX;
    const int y0 = model->isoY;
    if (cell.x >= x0 + std::ceil(w / 5) && cell.x <= x0 + std::ceil(4 * w / 5) &&
        cell.y >= y0 + std::ceil(h / 5) && cell.y <= y0 + std::ceil(4 * h / 5)) {
      addSplashingWater(p, target->getZOrder());
    }
  }

  // The laps track of the animal zone hears of every touch end.
  CCArray* buildings = buildingLayer->getChildren();
  for (unsigned int i = 0; buildings != nullptr && i < buildings->count(); ++i) {
    auto* laps = dynamic_cast<TKIsoUnmoveable2*>(buildings->objectAtIndex(i));
    if (laps != nullptr && itemIdOf(laps) == kLapsTrackItemId) {
      laps->doLapsAction(cell);
      break;
    }
  }

  prevTouchEndTime = lastTouchEndTime;
  lastTouchEndTime = CommUtil::getNowTime();
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  CCNode* popups = popupLayer();
  const float moved = engine2d::ccpDistance(touchBeganPoint, location);
  if (viewport != nullptr && viewport->getMovable() &&
      (popups == nullptr || popups->getChildrenCount() == 0) &&
      std::abs(lastTouchEndTime - prevTouchEndTime) < kDoubleTapZoomMs && moved < kTapSlop &&
      target == nullptr) {
    lastTouchEndTime = 0;
    viewport->doAutoZoom(location);
    return;
  }

  if (touchedPatch != nullptr) {
    touchedPatch->setIsHighlighted(false);
    touchedPatch = nullptr;
  }
  if ((movableLayer->getChildByTag(kShopDragTag) != nullptr && isBuy) || movingEntity != nullptr) {
    // Move mode had the touch.
  } else if (!isDragged) {
    if (ShopUI::getIsShopShow()) {
      if (ShopUI* shop = ShopUI::shared()) shop->close();
    } else if (!global->isCursorDragging && target != nullptr) {
      clickHandler(target);
    }
    if (TKFriendLayer2::shared()->getIsFriendShow()) TKFriendLayer2::shared()->hide();
  }
  UIUtil::setCursorDragging(false);
  global->isBuyingFromShop = false;
  global->stageAniMovingAtTipTouch = false;
}

void TKGameIsoStageLayer::ccTouchCancelled(engine2d::CCTouch* touch, engine2d::CCEvent* event) {
  ccTouchEnded(touch, event);
}

void TKGameIsoStageLayer::ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent* event) {
  TKGlobalData* global = TKGlobalData::shared();
  if ((global->isBuyingFromShop || UIUtil::getCursorDragging()) && touches->count() == 1) {
    ccTouchMoved(static_cast<engine2d::CCTouch*>(touches->anyObject()), event);
  }
}

void TKGameIsoStageLayer::ccTouchesEnded(engine2d::CCSet* touches, engine2d::CCEvent* event) {
  TKGlobalData* global = TKGlobalData::shared();
  if ((global->isBuyingFromShop || UIUtil::getCursorDragging()) && touches->count() == 1) {
    ccTouchEnded(static_cast<engine2d::CCTouch*>(touches->anyObject()), event);
  }
}

TKIsoEntity* TKGameIsoStageLayer::getAnimationObjectByPoint(const GridPoint& cell) {
  CCArray* children = animationLayer->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (entity != nullptr && entity->checkOver(cell.x, cell.y)) return entity;
  }
  return nullptr;
}

TKIsoEntity* TKGameIsoStageLayer::getObjectByPoint(float x, float y) {
  // Ready products hover over their workshop above every other object: a
  // tap on them is for that workshop, whatever lies under them.
  const CCPoint world = convertToWorldSpace(CCPoint(x, y));
  CCArray* buildings = buildingLayer->getChildren();
  for (unsigned int i = 0; buildings != nullptr && i < buildings->count(); ++i) {
    auto* workshop = dynamic_cast<TKIsoWorkshop*>(buildings->objectAtIndex(i));
    if (workshop != nullptr && workshop->isSkinInitialized() && workshop->isRipePileAt(world)) {
      return workshop;
    }
  }
  const GridPoint cell = TKMap::openGlToGrid(CCPoint(x, y));
  if (TKIsoEntity* animal = getAnimationObjectByPoint(cell)) return animal;
  if (TKIsoEntity* patch = patchAt(cell)) return patch;

  TKIsoEntity* result = nullptr;
  std::vector<TKIsoEntity*> boxHits;
  for (CCNode* layer : {static_cast<CCNode*>(buildingLayer), static_cast<CCNode*>(floorLayer)}) {
    CCArray* children = layer->getChildren();
    for (unsigned int i = 0; result == nullptr && children != nullptr && i < children->count();
         ++i) {
      auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
      if (entity == nullptr || !entity->isVisible()) continue;
      // Most objects lie far from the point: the cheap footprint tests come
      // before the tests of their kind.
      if (!entity->checkOver(cell.x, cell.y, 10)) continue;
      if (dynamic_cast<TKisoExpaned*>(entity) != nullptr) continue;
      if (entity->checkOver(cell.x, cell.y)) {
        const bool footprintOnly = (dynamic_cast<TKIsoUnmoveable*>(entity) != nullptr &&
                                    itemIdOf(entity) == kFenceItemId) ||
                                   dynamic_cast<TKIsoNewAnimalHouse*>(entity) != nullptr;
        if (!footprintOnly) {
          result = entity;
          break;
        }
      }
      if (entity->instanceof("TKIsoPasture") || entity->instanceof("TKIsoTrain") ||
          (entity->instanceof("TKIsoUnmoveable2") && itemIdOf(entity) == kLapsItemId)) {
        continue;
      }
      // The zone's railings have no tap of their own, and their boxes are far
      // larger than their pieces: they would take the taps on what stands
      // inside the zone.
      if (entity->instanceof("TKIsoUnmoveable2") && isRailingItem(itemIdOf(entity))) continue;
      if (entity->getBoundBox().containsPoint(CCPoint(x, y))) boxHits.push_back(entity);
    }
    if (result != nullptr) break;
  }
  if (result == nullptr && !boxHits.empty()) {
    // When the picture of some of the objects hit lies under the finger,
    // only those compete: a large nominal box drawn mostly empty (the
    // animal zone's railings) takes no tap from the picture it spans.
    std::vector<TKIsoEntity*> drawn;
    for (TKIsoEntity* hit : boxHits) {
      if (pictureUnder(hit, world)) drawn.push_back(hit);
    }
    if (!drawn.empty()) boxHits.swap(drawn);
    // The top box wins (the later one on equal z; none below z 0).
    TKIsoEntity* boxWinner = nullptr;
    int bestZ = 0;
    for (TKIsoEntity* hit : boxHits) {
      if (hit->getZOrder() >= bestZ) {
        bestZ = hit->getZOrder();
        boxWinner = hit;
      }
    }
    result = boxWinner;
    // A small object standing in front of a large one is picked over it:
    // among the boxes inside the winner's, the one whose cell is nearest.
    const CCRect outer = boxWinner != nullptr ? boxWinner->getBoundBox() : CCRect();
    float nearest = -1;
    for (TKIsoEntity* hit : boxHits) {
      if (boxWinner == nullptr || hit == boxWinner ||
          !UIUtil::containsRect(outer, hit->getBoundBox())) {
        continue;
      }
      TKRect iso;
      hit->getIsoRect(iso);
      const float d = engine2d::ccpDistance(CCPoint(static_cast<float>(cell.x), static_cast<float>(cell.y)),
                                            CCPoint(static_cast<float>(iso.x), static_cast<float>(iso.y)));
      if (nearest < 0 || d <= nearest) {
        nearest = d;
        result = hit;
      }
    }
  }
  if (result != nullptr && !result->isSkinInitialized()) return nullptr;
  return result;
}

void TKGameIsoStageLayer::clickHandler(TKIsoEntity* entity) {
  if (entity == nullptr) return;
  if (!entity->isSupportDoubleClick()) {
    entity->onClick();
    return;
  }
  isDoubleClick = false;
  thisClickTime = CommUtil::getNowTime();
  const int sinceLast = thisClickTime - lastClickTime;
  if (pendingClickEntity == entity && sinceLast >= kDoubleClickMinMs &&
      sinceLast <= kDoubleClickMaxMs) {
    isDoubleClick = true;
  } else if (pendingClickEntity != entity) {
    // A pending tap of another object is dropped without a call.
    entity->retain();
    CC_SAFE_RELEASE(pendingClickEntity);
    pendingClickEntity = entity;
    entity->onTouch();
    scheduleOnce(schedule_selector(TKGameIsoStageLayer::clickHandlerCB), kClickDecisionDelay);
  }
  lastClickTime = thisClickTime;
}

void TKGameIsoStageLayer::clickHandlerCB(float) {
  TKIsoEntity* entity = pendingClickEntity;
  if (entity == nullptr) return;
  if (!isDragged) {
    if (isDoubleClick) {
      entity->onDoubleClick();
    } else {
      entity->onClick();
    }
  }
  pendingClickEntity = nullptr;
  isDoubleClick = false;
  entity->release();
}

void TKGameIsoStageLayer::dobuyAnimalAct(TKIsoEntity* target, CCNode* node) {
  if (target != nullptr && node != nullptr) target->doToolUpAction(node);
}

void TKGameIsoStageLayer::buyAnimalInto(TKIsoEntity* target, CCNode* node) {
  // The payment check holds the receiving object and the animal while it
  // offers a shortfall, and finishes the purchase when the offer is taken.
  ShopUtil* shop = ShopUtil::shared();
  if (shop->checkCanBuy(target, node) != 1) return;
  shop->setIsoEntity(nullptr);
  shop->setNode(nullptr);
  shop->setIsAnimalBuy(false);
  dobuyAnimalAct(target, node);
}

void TKGameIsoStageLayer::doToolUpAction(GridPoint cell, CCNode* node) {
  CCArray* children = buildingLayer->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    if (entity == nullptr || !entity->checkOver(cell.x, cell.y)) continue;
    if (dynamic_cast<TKIsoPastureAnimal*>(node) != nullptr) buyAnimalInto(entity, node);
    return;
  }
  auto* pet = dynamic_cast<TKIsoPet*>(node);
  if (pet != nullptr && pet->getModel() != nullptr) {
    auto* row = dynamic_cast<TKAnimalDefault*>(
        TKDatabaseDefault::shared()->objectForKey(pet->getModel()->itemId));
    CCArray* houses = row != nullptr ? getEntitiesByItemId(row->map_item_id) : nullptr;
    auto* house = houses != nullptr && houses->count() > 0
                      ? dynamic_cast<TKIsoPetHouse*>(houses->objectAtIndex(0))
                      : nullptr;
    if (house != nullptr) {
      TKTile* tile = TKTileManager::shared()->getTile(cell.x, cell.y, 1);
      if (tile != nullptr && tile->getisWalkable()) {
        isPetDropped = true;
        petDropGrid = cell;
        buyAnimalInto(house, node);
      }
      return;
    }
  }
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText("putInRightPlace"),
                              CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
}

}  // namespace TillKeep
