#pragma once
// Pans and zooms the farm stage (its target) within the world rectangle: one
// finger pans with inertia, two fingers pinch-zoom about their midpoint and
// bounce back into a comfortable range, the mouse wheel zooms about the
// pointer, and the game scrolls and zooms the map by program (centre an
// object, zoom to a point after a double tap, smooth zooms). It sees the
// same touches as the stage and never claims them.

#include <map>

#include "engine2d.h"

namespace TillKeep {

class TKViewport : public engine2d::CCLayer {
 public:
  enum TouchMode { kIdle = 0, kPan = 1, kScrollAnimation = 3, kZoom = 4, kZoomAnimation = 5 };
  /// Tag of the target's scroll action.
  static constexpr int kScrollActionTag = 10000;
  static constexpr int kTouchPriority = 16;
  /// The long-click timer after a pan begins, seconds.
  static constexpr float kLongClickDelay = 0.9f;
  /// Zoom change per wheel notch (a factor).
  static constexpr float kWheelStep = 1.1f;

  static TKViewport* create();
  ~TKViewport() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  void ccTouchesBegan(engine2d::CCSet* touches, engine2d::CCEvent* event) override;
  void ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent* event) override;
  void ccTouchesEnded(engine2d::CCSet* touches, engine2d::CCEvent* event) override;
  void ccTouchesCancelled(engine2d::CCSet* touches, engine2d::CCEvent* event) override;

  // -- properties ---------------------------------------------------------------
  virtual float getCurZoomScale() { return curZoomScale; }
  virtual void setCurZoomScale(float scale) { curZoomScale = scale; }
  virtual float getTouchSlot() { return touchSlot; }
  virtual void setTouchSlot(float slot) { touchSlot = slot; }
  virtual bool getForceStopScroll() { return forceStopScroll; }
  /// While set, the viewport does not pan (a drag cursor is active).
  virtual void setForceStopScroll(bool stop) { forceStopScroll = stop; }
  virtual bool getMovable() { return movable; }
  /// Whether the map may be panned.
  virtual void setMovable(bool value) { movable = value; }
  virtual bool getTouchable() { return touchable; }
  /// Whether gestures are accepted at all.
  virtual void setTouchable(bool value) { touchable = value; }
  virtual float getZoomLimitationMin() { return zoomLimitationMin; }
  virtual void setZoomLimitationMin(float value) { zoomLimitationMin = value; }
  virtual float getZoomLimitationMax() { return zoomLimitationMax; }
  virtual void setZoomLimitationMax(float value) { zoomLimitationMax = value; }
  /// The gesture state (TouchMode), not the engine's touch delivery mode.
  int getTouchMode() override { return touchMode; }
  using engine2d::CCLayer::setTouchMode;
  virtual void setTouchMode(int mode) { touchMode = mode; }
  virtual int getCurrentHistoryIndex() { return currentHistoryIndex; }
  virtual void setCurrentHistoryIndex(int index) { currentHistoryIndex = index; }
  virtual const std::map<int, engine2d::CCPoint>& getFingerMap() { return fingerMap; }
  virtual void setFingerMap(const std::map<int, engine2d::CCPoint>& map) { fingerMap = map; }
  virtual engine2d::CCPoint getScrollStartPoint() { return scrollStartPoint; }
  virtual void setScrollStartPoint(const engine2d::CCPoint& p) { scrollStartPoint = p; }
  virtual engine2d::CCPoint getOperationStartPostition() { return operationStartPostition; }
  virtual void setOperationStartPostition(const engine2d::CCPoint& p) {
    operationStartPostition = p;
  }
  virtual float getZoomFingersDistance() { return zoomFingersDistance; }
  virtual void setZoomFingersDistance(float d) { zoomFingersDistance = d; }
  virtual engine2d::CCPoint getNSZoomCenter() { return NSZoomCenter; }
  virtual void setNSZoomCenter(const engine2d::CCPoint& p) { NSZoomCenter = p; }
  virtual engine2d::CCPoint getWSZoomCenter() { return WSZoomCenter; }
  virtual void setWSZoomCenter(const engine2d::CCPoint& p) { WSZoomCenter = p; }
  virtual float getZoomOldScale() { return zoomOldScale; }
  virtual void setZoomOldScale(float s) { zoomOldScale = s; }
  virtual engine2d::CCRect getWorldBound() { return worldBound; }
  virtual void setWorldBound(const engine2d::CCRect& bound) { worldBound = bound; }
  virtual bool getIsProcessingScroll() { return isProcessingScroll; }
  virtual bool getIsProcessingZoom() { return isProcessingZoom; }
  virtual bool getIsLongClickCheckingScheduled() { return isLongClickCheckingScheduled; }
  virtual bool getIsScrollBegan() { return isScrollBegan; }
  virtual void setIsScrollBegan(bool began) { isScrollBegan = began; }
  virtual engine2d::CCObject* getTouchDelegate() { return touchDelegate; }
  virtual bool getIsAutoZoom() { return isAutoZoom; }
  virtual void setIsAutoZoom(bool value) { isAutoZoom = value; }
  /// Hooks for a touch delegate; nothing sets one, so they do nothing.
  virtual void onTouchsStart() {}
  virtual void onClick(const engine2d::CCPoint&) {}
  virtual void onLongClick(const engine2d::CCPoint&) {}
  virtual void onBeginScroll() {}
  virtual void onStepScroll() {}
  virtual void onEndScroll() {}

  engine2d::CCNode* getTarget() { return target; }
  void setTarget(engine2d::CCNode* node) { target = node; }
  /// Target scale = the current zoom, target at (-W/2, -H/2).
  void alignWithTargetCenter();
  /// The background map's size times the current zoom scale.
  engine2d::CCSize getMapSize();
  void setMapSize(const engine2d::CCSize& size) { mapSize = size; }
  /// min(design width / 1024, design height / 768), times 1.2 on a screen
  /// above 300 DPI.
  static float getResolutionRate();

  // -- programmatic motion -----------------------------------------------------
  void scrollTo(const engine2d::CCPoint& pos, engine2d::CCCallFunc* done, bool animated);
  /// Moves the stage to `position` (clamped to the map) over `duration`
  /// seconds, then runs `callback` when one is given.
  void scrollToSmooth(const engine2d::CCPoint& pos, engine2d::CCCallFunc* done, float duration);
  /// A negative duration jumps at once.
  void scrollBy(const engine2d::CCPoint& offset, engine2d::CCCallFunc* done, float duration);
  void zoomToSmooth(float scale, float duration);
  void doAutoZoom(const engine2d::CCPoint& point);
  void doAutoZoom2(const engine2d::CCPoint& point, float scale, float zoomDecay, float panDecay);
  void unscheduleAll();
  /// Zooms by `notches` wheel steps about the window point `at`, within the
  /// range a pinch settles in.
  void zoomByWheel(const engine2d::CCPoint& at, float notches);

  // -- steps -------------------------------------------------------------------
  void beginScroll(engine2d::CCTouch* touch);
  void stepScroll(engine2d::CCTouch* touch);
  engine2d::CCPoint boundPos(engine2d::CCPoint pos);
  void applyPos(const engine2d::CCPoint& delta);
  void beginZoom(const engine2d::CCPoint& p1, const engine2d::CCPoint& p2);
  void stepZoom(const engine2d::CCPoint& p1, const engine2d::CCPoint& p2, float scale);
  void applyZoom(float scale);
  void endZoom();
  void intervalMove(float dt);
  void intervalZoom(float dt);
  void intervalZoomToSmooth(float dt);
  void zoomInOut(float dt);
  void cbLongClick(float dt);
  bool moveableCheck(engine2d::CCTouch* touch);
  bool NeedSkip();

  engine2d::CCPoint getVelocity() const { return velocity; }
  void setVelocity(const engine2d::CCPoint& v) { velocity = v; }
  bool getIsAutoZooming() const { return isAutoZooming; }
  int getSmoothZoomCount() const { return smoothZoomCount; }
  int getSmoothZoomSteps() const { return smoothZoomSteps; }

 protected:
  TKViewport() = default;

 private:
  bool blockedByPopups();
  void sampleFling(engine2d::CCTouch* touch);
  void scheduleLongClick();
  void cancelLongClick();
  static void handleMouseWheel(float x, float y, float notchesX, float notchesY);

  engine2d::CCNode* target = nullptr;
  float curZoomScale = 1.0f;
  float touchSlot = 6.25f;
  bool forceStopScroll = false;
  bool movable = true;
  bool touchable = true;
  float zoomLimitationMin = 0.5f;
  float zoomLimitationMax = 1.5f;
  int touchMode = kIdle;
  int currentHistoryIndex = 0;
  std::map<int, engine2d::CCPoint> fingerMap;
  engine2d::CCPoint scrollStartPoint;
  engine2d::CCPoint operationStartPostition;
  float zoomFingersDistance = 0;
  engine2d::CCPoint NSZoomCenter;
  engine2d::CCPoint WSZoomCenter;
  float zoomOldScale = 1.0f;
  engine2d::CCRect worldBound;
  bool isProcessingScroll = false;
  bool isProcessingZoom = false;
  bool isLongClickCheckingScheduled = false;
  bool isScrollBegan = false;
  engine2d::CCObject* touchDelegate = nullptr;
  bool isAutoZoom = true;
  engine2d::CCSize mapSize;
  engine2d::CCPoint touchDownPoint;
  bool skipOnce = false;
  engine2d::CCPoint flingPoint;
  int flingTime = 0;
  bool isFlingSampled = false;
  engine2d::CCPoint velocity;
  engine2d::CCPoint autoPanStep;
  float autoZoomStep = 0;
  float autoZoomTarget = 1.0f;
  bool isAutoZooming = false;
  float bounceStep = 0;
  int smoothZoomSteps = 0;
  int smoothZoomCount = 0;
  float smoothZoomDelta = 0;
};

}  // namespace TillKeep
