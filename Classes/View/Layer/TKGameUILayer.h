#pragma once
// The interface layer above the farm stage: the popup layer (tag 2400) with
// the HUD, dialogs and the tap menu, two loot layers (2500, 2501) for flying
// rewards, and the cursor layer (2600) with the cursor dragged from a menu
// onto the farm (2601). While a cursor is dragged it lights up the map
// object under the finger; on "ShowMaskLayer" / "HideMaskLayer" it shows and
// hides the connecting mask (z 3000).

#include "Util/Map/GridPoint.h"
#include "View/Layer/TKLayer.h"
#include "View/Layer/UI/TKLayerCursor.h"
#include "View/Layer/UI/TKLayerLoot.h"
#include "View/Layer/UI/TKLayerPopup.h"
#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKMaskLayer;

class TKGameUILayer : public TKLayer {
 public:
  static constexpr int kPopupTag = 2400;
  static constexpr int kLootTag = 2500;
  static constexpr int kLoot2Tag = 2501;
  static constexpr int kCursorTag = 2600;
  static constexpr int kCursorNodeTag = 2601;
  static constexpr int kMaskZ = 3000;
  static constexpr int kTouchPriority = 5;
  /// A touch that moved further than this in x or in y is a drag.
  static constexpr float kDragThreshold = 20.0f;

  static TKGameUILayer* create();
  ~TKGameUILayer() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchCancelled(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent* event) override;
  void ccTouchesEnded(engine2d::CCSet* touches, engine2d::CCEvent* event) override;

  virtual engine2d::CCNode* getCursor() { return cursor; }
  virtual void setCursor(engine2d::CCNode* node) { cursor = node; }

  void showMaskLayer(engine2d::CCObject* object);
  void hideMaskLayer(engine2d::CCObject* object);
  TKMaskLayer* getMaskLayer() { return mask; }

  /// Lights up each map object under the cell (its footprint, or what a
  /// held tool works on) and tells it the finger is over it. Every step of a drag is told, however
  /// close in time to the last: what lies under the finger (a hungry animal
  /// in a pasture, a fruit on a tree) may change within one object.
  void onFingerOver(GridPoint cell);
  /// Marks and tells the object when the finger is over it (true), else
  /// unmarks and unhighlights it.
  bool checkOvered(TKIsoEntity* entity, int x, int y);
  /// Unhighlights every highlighted map object.
  void highlightedTouchEnd(GridPoint cell);

  bool getIsUiDragged() const { return isUiDragged; }
  TKLayerPopup* getPopupLayer() { return popupLayer; }
  TKLayerCursor* getCursorLayer() { return cursorLayer; }

 private:
  TKGameUILayer() = default;
  bool friendBarOpen();
  /// Whether the tap menu's board is in the popup layer.
  bool tapMenuShown();
  GridPoint cellUnder(engine2d::CCTouch* touch);

  TKLayerLoot* lootLayer = nullptr;
  TKLayerLoot* lootLayer2 = nullptr;
  TKLayerPopup* popupLayer = nullptr;
  TKLayerCursor* cursorLayer = nullptr;
  engine2d::CCNode* cursor = nullptr;
  TKMaskLayer* mask = nullptr;
  bool isUiDragged = false;
  engine2d::CCPoint uiTouchBeganPoint;
};

}  // namespace TillKeep
