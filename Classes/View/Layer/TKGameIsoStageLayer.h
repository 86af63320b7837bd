#pragma once
// The stage of the farm: the node that holds the whole map. Inside it a fixed
// stack of sub-layers (lowest first): the background scenery, the floor for
// roads (tag 1101), the batch of wall pieces (1102), the grid overlay (1200),
// the building layer with every other map object (1300, depth-sorted), the
// animation layer (1400), the movable layer with the object being moved
// (1500; the object dragged out of the shop is its child 1501) and the
// product layer (1600). The viewport pans and scales the stage; the stage
// keeps the visible rectangles the map objects cull with and forwards the
// game scene's frame and second ticks to them.

#include <string>

#include "Util/Map/GridPoint.h"
#include "View/Layer/IsoStage/TKLayerAnimation.h"
#include "View/Layer/IsoStage/TKLayerBG.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/IsoStage/TKLayerGrid.h"
#include "View/Layer/IsoStage/TKLayerMovable.h"
#include "Util/Map/GridPoint.h"
#include "Util/TKRect.h"
#include "View/Layer/TKLayer.h"
#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKViewport;

class TKGameIsoStageLayer : public TKLayer {
 public:
  /// Sub-layer tags and z orders.
  static constexpr int kBgZ = 1100;
  static constexpr int kFloorTag = 1101;
  static constexpr int kFloorWallTag = 1102;
  static constexpr int kGridTag = 1200;
  static constexpr int kBuildingTag = 1300;
  static constexpr int kAnimationTag = 1400;
  static constexpr int kMovableTag = 1500;
  static constexpr int kShopDragTag = 1501;
  static constexpr int kProductTag = 1600;
  /// Touch priority of the stage: after the interface layer (5), before the
  /// viewport (16).
  static constexpr int kTouchPriority = 7;
  /// How far the lazy-skin rectangle reaches beyond the visible one on
  /// every side.
  static constexpr float kInitViewMargin = 320.0f;

  static TKGameIsoStageLayer* create();
  ~TKGameIsoStageLayer() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void visit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchCancelled(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent* event) override;
  void ccTouchesEnded(engine2d::CCSet* touches, engine2d::CCEvent* event) override;

  // -- sub-layers and state -----------------------------------------------------
  virtual TKLayerBuilding* getBuildingLayer() { return buildingLayer; }
  virtual void setBuildingLayer(TKLayerBuilding* layer) { buildingLayer = layer; }
  virtual bool getIsBuy() { return isBuy; }
  virtual void setIsBuy(bool buy) { isBuy = buy; }
  virtual bool getIsAniMoving() { return isAniMoving; }
  virtual TKLayerBG* getBgLayer() { return bgLayer; }
  virtual void setBgLayer(TKLayerBG* layer) { bgLayer = layer; }
  virtual engine2d::CCLayer* getFloorLayer() { return floorLayer; }
  virtual void setFloorLayer(engine2d::CCLayer* layer) { floorLayer = layer; }
  virtual engine2d::CCSpriteBatchNode* getFloorWallLayer() { return floorWallLayer; }
  virtual void setFloorWallLayer(engine2d::CCSpriteBatchNode* layer) { floorWallLayer = layer; }
  virtual TKLayerGrid* getGridLayer() { return gridLayer; }
  virtual void setGridLayer(TKLayerGrid* layer) { gridLayer = layer; }
  virtual TKLayerAnimation* getAnimationLayer() { return animationLayer; }
  virtual void setAnimationLayer(TKLayerAnimation* layer) { animationLayer = layer; }
  virtual TKLayerMovable* getMovableLayer() { return movableLayer; }
  virtual void setMovableLayer(TKLayerMovable* layer) { movableLayer = layer; }
  virtual engine2d::CCLayer* getProductLayer() { return productLayer; }
  virtual void setProductLayer(engine2d::CCLayer* layer) { productLayer = layer; }
  virtual float getMapScaleRate() { return mapScaleRate; }
  virtual void setMapScaleRate(float rate) { mapScaleRate = rate; }
  /// The part of the stage visible in the window, in stage points; refreshed
  /// on every visit.
  virtual engine2d::CCRect getViewPort() { return viewPort; }
  /// The visible part widened for lazy skin creation.
  virtual engine2d::CCRect getInitViewPort() { return initViewPort; }
  /// Sets both rectangles until the next visit refreshes them (tools and
  /// tests that do not draw).
  void setViewPorts(const engine2d::CCRect& view, const engine2d::CCRect& init) {
    viewPort = view;
    initViewPort = init;
  }
  virtual engine2d::CCSize getWinSize() { return winSize; }
  virtual engine2d::CCArray* getOutTileArray() { return outTileArray; }
  virtual void setOutTileArray(engine2d::CCArray* array);
  void setIsAniMoving(bool moving) { isAniMoving = moving; }

  /// Window location of the last touch event (also written by the interface
  /// layer while a cursor is dragged).
  engine2d::CCPoint getLastTouchPos() { return lastTouchPos; }
  void setLastTouchPos(const engine2d::CCPoint& point) { lastTouchPos = point; }

  // -- map objects ----------------------------------------------------------
  /// Adds `node` to the building layer when `layerTag` is 1300 (z 0 and
  /// `tag` when `tag` is non-zero); any other layer adds nothing. With
  /// `render` the building layer is depth-sorted afterwards in any case.
  void addIsoObject(engine2d::CCNode* node, int layerTag, int tag, bool render);
  /// Every map object of the building layer with that item id, in child
  /// order (a new autoreleased array, never null).
  engine2d::CCArray* getEntitiesByItemId(int itemId);
  /// The same for the number the text holds (atoi: "abc" is item id 0).
  engine2d::CCArray* getEntitiesByItemId(const std::string& itemIdText);
  /// Every workshop of the building layer, in child order.
  engine2d::CCArray* getWorkshopEntitys();
  /// The map objects whose footprint reaches outside the tile grid.
  void setOutTileObject(TKIsoEntity* entity);
  void removeOutTileObject(TKIsoEntity* entity);
  /// A water splash at `point` in the animation layer; it goes when its
  /// animation ends.
  void addSplashingWater(const engine2d::CCPoint& point, int zOrder);
  void removeSplashingWater(engine2d::CCObject* node);

  // -- moving and placing objects ------------------------------------------------
  /// Hold time before an object lifts, in milliseconds (more than this).
  static constexpr int kHoldMs = 100;
  /// Tag and z order of the hold-progress picture in the movable layer.
  static constexpr int kHoldProgressTag = 2407;
  /// Action tags of the free-spot pulse and the red glow.
  static constexpr int kTintActionTag = 100;
  static constexpr int kRedActionTag = 101;
  /// Drops the moving object where it is (or back where it came from when
  /// that spot is taken) and reports the move.
  void forceStopMoveEntity();
  /// The per-frame hold check.
  void onMoveCheck(float dt);
  /// Starts a hold on the object under the touch.
  void onMove(engine2d::CCTouch* touch);
  /// Lifts the held object into move mode.
  void onEnterMoving();
  /// Ends move mode when a new touch lands off the moving object.
  void endMoved(engine2d::CCTouch* touch);
  /// Closes the tap menu and forgets the move state; the object stays.
  void moveStateRefresh();
  /// Places the moving object on the cell under the last touch, or puts it
  /// back.
  void _doMove();
  /// Snaps a cell to the object's "align_grid" step.
  void adjustGrid(GridPoint& cell, TKIsoEntity* entity);
  static void adjustGrid(GridPoint& cell, int step);
  /// Edge scrolling while dragging: the offset per frame for a touch at
  /// window point `at` in a window of `size`; (0, 0) outside the edge zone.
  static engine2d::CCPoint edgeScrollOffsetFor(const engine2d::CCPoint& at,
                                               const engine2d::CCSize& size);
  void _moveAndMapScroll(engine2d::CCTouch* touch, TKIsoEntity* entity);
  void _redOrTint(TKIsoEntity* entity, bool canPlace);
  void _buildingTint(TKIsoEntity* entity);
  void _stopBuildingTint(TKIsoEntity* entity);
  void _buildingTintToRed(TKIsoEntity* entity);
  void _stopBuildingTintToRed(TKIsoEntity* entity);
  void _showRotateTick();
  void _removeArrow();
  /// Puts a zoo animal straight into move mode (its own tap does); false for
  /// anything else. During the newbie guide it answers true and does nothing.
  bool animalEnterMoving(TKIsoEntity* entity);
  /// Lifts `entity` into move mode at once, without the hold (the developer
  /// panel and tests); true when it is in move mode.
  bool liftForMove(TKIsoEntity* entity);
  /// Completes a purchase dropped from the shop.
  void dobuyEntityAct(TKIsoEntity* entity);
  bool getIsMoveMode() const { return isMoveMode; }
  bool getIsTint() const { return isTint; }
  bool getIsRedTint() const { return isRedTint; }
  bool getIsEdgeScrolling() const { return isEdgeScrolling; }
  engine2d::CCPoint getEdgeScrollOffset() const { return edgeScrollOffset; }
  TKIsoEntity* getMovingEntity() const { return movingEntity; }
  const TKRect& getMoveStartRect() const { return moveStartRect; }
  bool getHoldChecking() const { return holdChecking; }

  // -- taps (hit-testing and tap dispatch) ---------------------------------------
  /// A touch that moved this far from where it began is a drag, never a tap.
  static constexpr float kTapSlop = 20.0f;
  /// Two touch ends on empty ground closer than this (ms) zoom the map.
  static constexpr int kDoubleTapZoomMs = 300;
  /// A second tap on a double-tap object counts between these (ms) after the
  /// first; the decision falls 0.2 s after the first tap.
  static constexpr int kDoubleClickMinMs = 51;
  static constexpr int kDoubleClickMaxMs = 299;
  static constexpr float kClickDecisionDelay = 0.2f;

  /// The map object at stage point (x, y): an animal first, then a patch on
  /// locked land, then footprints (building layer before floor layer, in
  /// child order), then bounding boxes near the footprint by z order, a
  /// small box inside the winner's taking precedence by distance. An object
  /// whose skin is not built yet is never returned.
  TKIsoEntity* getObjectByPoint(float x, float y);
  /// The first map object of the animation layer whose footprint holds the
  /// cell, or null.
  TKIsoEntity* getAnimationObjectByPoint(const GridPoint& cell);
  /// A tap on `entity`: onClick at once, or for double-tap objects onTouch at
  /// once and onClick / onDoubleClick when the 0.2 s decision falls.
  void clickHandler(TKIsoEntity* entity);
  void clickHandlerCB(float dt);
  /// An animal or pet dropped from the shop on cell `cell`.
  void doToolUpAction(GridPoint cell, engine2d::CCNode* node);
  void dobuyAnimalAct(TKIsoEntity* target, engine2d::CCNode* node);
  bool getIsDragged() const { return isDragged; }
  TKIsoEntity* getPendingClickEntity() const { return pendingClickEntity; }
  TKIsoEntity* getTouchedPatch() const { return touchedPatch; }
  /// A pet dropped from the shop was placed at getPetDropGrid(); the new
  /// pet reads and clears it.
  bool getIsPetDropped() const { return isPetDropped; }
  void setIsPetDropped(bool dropped) { isPetDropped = dropped; }
  GridPoint getPetDropGrid() const { return petDropGrid; }

  // -- ticks ------------------------------------------------------------------
  /// Every frame, from the game scene.
  void onEnterFrame();
  /// Once a second, from the game scene.
  void onGameTick();

  /// Clears the stage between farms: the tile grid, the building, floor,
  /// wall and product layers and the out-of-grid list; a zoo animal in move
  /// mode is dropped.
  void dispose();

  /// The start cell centred on entering: the newbie guide starts elsewhere.
  static engine2d::CCPoint startCell(bool newbieGuide);

 protected:
  TKGameIsoStageLayer() = default;

  TKLayerBG* bgLayer = nullptr;
  engine2d::CCLayer* floorLayer = nullptr;
  engine2d::CCSpriteBatchNode* floorWallLayer = nullptr;
  TKLayerGrid* gridLayer = nullptr;
  TKLayerBuilding* buildingLayer = nullptr;
  TKLayerAnimation* animationLayer = nullptr;
  TKLayerMovable* movableLayer = nullptr;
  engine2d::CCLayer* productLayer = nullptr;
  bool isBuy = false;
  bool isAniMoving = false;
  float mapScaleRate = 1.0f;
  engine2d::CCRect viewPort;
  engine2d::CCRect initViewPort;
  engine2d::CCSize winSize;
  engine2d::CCArray* outTileArray = nullptr;
  engine2d::CCPoint lastTouchPos;
  /// The entity in move mode (moving objects), not retained; null when none.
  TKIsoEntity* movingEntity = nullptr;

  // Tap state: one touch (isDragged, touchedPatch) and the pending tap.
  bool isDragged = false;
  int lastTouchEndTime = 0;
  int prevTouchEndTime = 0;
  int lastClickTime = 0;
  int thisClickTime = 0;
  bool isDoubleClick = false;
  TKIsoEntity* pendingClickEntity = nullptr;  // retained while set
  TKIsoEntity* touchedPatch = nullptr;
  bool isPetDropped = false;
  GridPoint petDropGrid;

  // Move state.
  bool holdChecking = false;
  int holdStartTime = 0;
  engine2d::CCTouch* holdTouch = nullptr;  // retained while held
  bool isMoveMode = false;
  TKRect moveStartRect;
  // The cell the lifted object stood on when it was lifted: let go there,
  // it has not moved and no move is sent.
  GridPoint liftCell;
  int moveEndCount = 0;
  int moveCount = 0;
  bool tapOnMenuButtons = false;
  bool isTint = false;
  bool isRedTint = false;
  bool isEdgeScrolling = false;
  engine2d::CCPoint edgeScrollOffset;

 private:
  /// The payment check of a shop animal dropped on `target`; when it
  /// passes, the target takes the animal.
  void buyAnimalInto(TKIsoEntity* target, engine2d::CCNode* node);
  void tickChildren(bool everyFrame);
  /// The land-expansion patch over a cell that is not farm land, or null.
  TKIsoEntity* patchAt(const GridPoint& cell);
  // Hooks of the touch handlers and the frame tick into moving objects;
  // each returns true when it took the event.
  void moveTouchBegan(engine2d::CCTouch* touch);
  bool moveTouchMoved(engine2d::CCTouch* touch);
  bool moveTouchEnded(engine2d::CCTouch* touch);
  void moveEnterFrame();
  void abandonHold(bool touchEnded);
  void putBack(TKIsoEntity* entity);
  void shopDragMoved(engine2d::CCTouch* touch);
  bool shopDragEnded(engine2d::CCTouch* touch);
  TKIsoEntity* objectUnderTouch(engine2d::CCTouch* touch);
  GridPoint cellUnder(const engine2d::CCPoint& windowPoint);
};

}  // namespace TillKeep
