/*
 * Pans and zooms a target node inside a touch layer. One finger drags it, two fingers pinch-zoom
 * about their midpoint, the mouse wheel zooms about the pointer, and a lifted drag keeps gliding
 * with a decaying velocity. fingerMap holds each finger's position by touch id. touchMode records
 * what is running (idle, pan, pinch, scroll or zoom animation) and decides which scheduled step
 * function is live; unscheduleAll stops these before anything new starts. Finger-driven positions
 * go through boundPos, which clamps against worldBound at the current scale. Programmatic scrolls
 * instead run a tagged move action with fixed limits.
 */
#include "Ext/TKViewport.h"

#include <algorithm>
#include <cmath>

#include "Controller/TKInputController.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/UIUtil.h"

using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;
using engine2d::CCTouch;

using engine2d::extension::TKDevice;

namespace TillKeep {

namespace {

// Auto-zoom divisors for the decays 0.8 (zoom) and 0.9 (pan).
const float kAutoZoomDivisor = 4.7500004529953f;
const float kAutoPanDivisor = 8.999998f;
// A pan sample moving less than this, in inches, is no fling.
const float kFlingMinInches = 0.04375f;
// A finger that rested this long before lifting does not fling, ms.
const int kFlingRestMs = 80;
// Pinch and pan jitter: a finger this close to where it touched down in
// both x and y has not moved.
const float kMoveSlop = 4.0f;
// The step of a smooth zoom, seconds.
const float kSmoothZoomStep = 0.02f;
// A velocity or step whose x and y are both within 0.5 points counts as stopped (see small).
const float kStopSpeed = 0.5f;

// The viewport that takes the mouse wheel (the one on the screen).
TKViewport* s_wheelViewport = nullptr;

CCSize winSize() { return engine2d::CCDirector::sharedDirector()->getWinSize(); }

CCPoint centreOfWindow() {
  const CCSize w = winSize();
  return CCPoint(w.width / 2, w.height / 2);
}

bool small(const CCPoint& p) { return std::fabs(p.x) <= kStopSpeed && std::fabs(p.y) <= kStopSpeed; }

}  // namespace

TKViewport* TKViewport::create() {
  auto* viewport = new TKViewport();
  if (!viewport->init()) {
    delete viewport;
    return nullptr;
  }
  viewport->autorelease();
  return viewport;
}

// The wheel handler is cleared only when this viewport holds it, so destroying another viewport
// leaves the wheel with the current one.
TKViewport::~TKViewport() {
  if (s_wheelViewport == this) {
    s_wheelViewport = nullptr;
    engine2d::CCEGLView::setMouseWheelHandler(nullptr);
  }
}

bool TKViewport::init() {
  if (!engine2d::CCLayer::init()) return false;
  TKInputController::shared()->addStandardTouchEnabledLayer(this);
  const float slop = TKDevice::getScaledTouchSlop();
  // The slop is kept squared so distances can be compared without a square root; when the device
  // reports none, 6.25 is 2.5 squared.
  touchSlot = slop > 0 ? slop * slop : 6.25f;
  curZoomScale = getResolutionRate();
  forceStopScroll = false;
  movable = true;
  touchable = true;
  mapSize = CCSize(0, 0);
  touchDownPoint = CCPoint(0, 0);
  skipOnce = false;
  return true;
}

void TKViewport::onEnter() {
  engine2d::CCLayer::onEnter();
  // The wheel zooms the map about the pointer (lists in dialogs take it
  // while the pointer is over them).
  s_wheelViewport = this;
  // The handler is a static function, and s_wheelViewport tells it which instance to drive.
  engine2d::CCEGLView::setMouseWheelHandler(&TKViewport::handleMouseWheel);
}

void TKViewport::onExit() {
  if (s_wheelViewport == this) {
    s_wheelViewport = nullptr;
    engine2d::CCEGLView::setMouseWheelHandler(nullptr);
  }
  unscheduleAll();
  engine2d::CCLayer::onExit();
}

void TKViewport::registerWithTouchDispatcher() {
  engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->addStandardDelegate(
      this, kTouchPriority);
}

float TKViewport::getResolutionRate() {
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  const CCSize design = view->getDesignResolutionSize();
  // The smaller ratio of the design size to 1024 x 768 is used. A 2048 x 1536 design gives 2.0,
  // and 2.4 on a screen above 300 DPI.
  const float rate = std::min(design.width / 1024.0f, design.height / 768.0f);
  return engine2d::CCDevice::getDPI() > 300 ? rate * 1.2f : rate;
}

CCSize TKViewport::getMapSize() {
  // mapSize is stored unscaled and is scaled by the current zoom here.
  return CCSize(mapSize.width * curZoomScale, mapSize.height * curZoomScale);
}

void TKViewport::alignWithTargetCenter() {
  if (target == nullptr) return;
  const CCSize w = winSize();
  target->setScale(curZoomScale);
  target->setPosition(CCPoint(-w.width / 2, -w.height / 2));
}

// -- gestures ---------------------------------------------------------------

bool TKViewport::blockedByPopups() {
  // Touches are ignored while the popup container holds a child with any of these three tags.
  engine2d::CCNode* popups = UIUtil::getContainerByTag(2400);
  return popups != nullptr &&
         (popups->getChildByTag(2402) != nullptr || popups->getChildByTag(2401) != nullptr ||
          popups->getChildByTag(2460) != nullptr);
}

bool TKViewport::NeedSkip() {
  TKGlobalData* global = TKGlobalData::shared();
  // A cursor drag skips this touch and sets skipOnce, so the next check is skipped as well.
  if (global->isCursorDragging) {
    skipOnce = true;
    return true;
  }
  if (global->isTouchInShop) return true;
  if (skipOnce) {
    skipOnce = false;
    return true;
  }
  return false;
}

bool TKViewport::moveableCheck(CCTouch* touch) {
  const CCPoint p = touch->getLocation();
  // A finger has moved once it is kMoveSlop or more from touch-down on either axis.
  return !(std::fabs(p.x - touchDownPoint.x) < kMoveSlop &&
           std::fabs(p.y - touchDownPoint.y) < kMoveSlop);
}

void TKViewport::ccTouchesBegan(engine2d::CCSet* touches, engine2d::CCEvent*) {
  // Blocked touches never enter fingerMap, so later moves and lifts of those fingers find no entry
  // to update.
  if (blockedByPopups() || !touchable) return;
  // Touching a viewport gives it the wheel.
  s_wheelViewport = this;
  engine2d::CCEGLView::setMouseWheelHandler(&TKViewport::handleMouseWheel);
  unscheduleAll();
  onTouchsStart();
  if (touchMode == kScrollAnimation && target != nullptr) target->stopActionByTag(kScrollActionTag);
  touchMode = kIdle;
  CCTouch* last = nullptr;
  for (auto it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    // fingerMap is ordered by touch id, so the pair used for zooming is the same on every event.
    fingerMap[touch->getID()] = touch->getLocation();
    last = touch;
  }
  // Counts every finger still down, not only those in this event; a third finger starts no
  // gesture.
  if (fingerMap.size() == 2) {
    touchMode = kZoom;
    auto it = fingerMap.begin();  // lower touch id first
    const CCPoint p1 = it->second;
    const CCPoint p2 = (++it)->second;
    beginZoom(p1, p2);
  } else if (fingerMap.size() == 1 && last != nullptr) {
    isFlingSampled = false;
    touchMode = kPan;
    // When the touch is skipped, touchDownPoint keeps its previous value.
    if (NeedSkip()) return;
    if (!forceStopScroll && movable) beginScroll(last);
    touchDownPoint = last->getLocation();
  }
}

void TKViewport::beginScroll(CCTouch* touch) {
  scrollStartPoint = touch->getLocation();
  if (target != nullptr) operationStartPostition = target->getPosition();
  scheduleLongClick();
  currentHistoryIndex = 0;
}

void TKViewport::scheduleLongClick() {
  cancelLongClick();
  // Any pending check is cancelled first, so only one long-click timer exists.
  scheduleOnce(schedule_selector(TKViewport::cbLongClick), kLongClickDelay);
  isLongClickCheckingScheduled = true;
}

void TKViewport::cancelLongClick() {
  if (isLongClickCheckingScheduled) {
    unschedule(schedule_selector(TKViewport::cbLongClick));
    isLongClickCheckingScheduled = false;
  }
}

void TKViewport::cbLongClick(float) {
  isLongClickCheckingScheduled = false;
  if (touchMode != kIdle || target == nullptr) return;
  // The long click reports the touch-down point in the target's own coordinates.
  onLongClick(target->convertToNodeSpace(scrollStartPoint));
}

void TKViewport::ccTouchesMoved(engine2d::CCSet* touches, engine2d::CCEvent*) {
  if (touches->count() == 1) {
    auto* touch = static_cast<CCTouch*>(touches->anyObject());
    if (fingerMap.count(touch->getID()) != 0) fingerMap[touch->getID()] = touch->getLocation();
    // The drag is ignored while popups block it, before the finger leaves the slop, outside pan
    // mode, while skipping, or when scrolling is forced off.
    if (blockedByPopups() || !moveableCheck(touch) || touchMode != kPan || NeedSkip() ||
        forceStopScroll) {
      // A second finger of a pinch may move alone.
      if (touchMode == kZoom && fingerMap.size() == 2) {
        auto it = fingerMap.begin();
        const CCPoint p1 = it->second;
        const CCPoint p2 = (++it)->second;
        stepZoom(p1, p2, 0);
      }
      return;
    }
    if (movable) {
      stepScroll(touch);
      sampleFling(touch);
    }
    return;
  }
  for (auto it = touches->begin(); it != touches->end(); ++it) {
    auto* touch = static_cast<CCTouch*>(*it);
    if (fingerMap.count(touch->getID()) != 0) fingerMap[touch->getID()] = touch->getLocation();
  }
  if (touchMode == kZoom && fingerMap.size() == 2) {
    auto it = fingerMap.begin();
    const CCPoint p1 = it->second;
    const CCPoint p2 = (++it)->second;
    stepZoom(p1, p2, 0);
  }
}

void TKViewport::stepScroll(CCTouch* touch) {
  // The first real move re-anchors the drag at the current point, so the jitter inside kMoveSlop
  // does not make the target jump.
  if (!isScrollBegan) {
    beginScroll(touch);
    isScrollBegan = true;
  }
  isProcessingScroll = true;
  cancelLongClick();
  if (touchMode == kPan && target != nullptr) {
    // The new position is the position at the drag's start plus the finger's displacement, clamped
    // by boundPos.
    target->setPosition(boundPos(operationStartPostition + (touch->getLocation() - scrollStartPoint)));
  }
}

void TKViewport::sampleFling(CCTouch* touch) {
  const CCPoint p = convertToNodeSpace(touch->getLocation());
  CCPoint d = p - flingPoint;
  if (isFlingSampled) {
    engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
    const float meanScale = (view->getScaleX() + view->getScaleY()) / 2;
    const float dpi = static_cast<float>(std::max(1, engine2d::CCDevice::getDPI()));
    // The distance is converted to inches as points times view scale divided by DPI. For example,
    // 10 points at scale 2 on 320 DPI is 0.0625 in and gets sampled; a smaller move keeps the old
    // sample and velocity.
    if (std::sqrt(d.x * d.x + d.y * d.y) * meanScale / dpi < kFlingMinInches) return;
  } else {
    // The first sample only sets the reference point, with zero velocity.
    d = CCPoint(0, 0);
  }
  flingTime = CommUtil::getNowTime();
  flingPoint = p;
  isFlingSampled = true;
  // The velocity is the displacement since the last accepted sample, in points per sample rather
  // than per second.
  velocity = d;
}

void TKViewport::ccTouchesEnded(engine2d::CCSet* touches, engine2d::CCEvent*) {
  isAutoZooming = false;
  // This runs on every lift, even after a pan; endZoom does nothing unless the scale lies near a
  // limit.
  if (movable) endZoom();
  auto forgetLifted = [&]() {
    for (auto it = touches->begin(); it != touches->end(); ++it) {
      fingerMap.erase(static_cast<CCTouch*>(*it)->getID());
    }
  };
  if (fingerMap.size() >= 3) {
    isScrollBegan = false;
  } else if (fingerMap.size() <= 1) {
    auto* touch = static_cast<CCTouch*>(touches->anyObject());
    if (touch == nullptr) return;
    // A lift inside the slop counts as a tap.
    if (!moveableCheck(touch) || NeedSkip()) {
      // A tap: nothing to fling. The lifted finger still leaves the map of
      // fingers, or the next touch would count it as a second finger.
      forgetLifted();
      isScrollBegan = false;
      return;
    }
    if (touchMode == kPan && !forceStopScroll && isFlingSampled && movable) {
      TKGlobalData* global = TKGlobalData::shared();
      if (global->skipNextScroll) {
        global->skipNextScroll = false;
        forgetLifted();
        isScrollBegan = false;
        return;
      }
      // A final drag step to the lift point, after which intervalMove glides on from there.
      stepScroll(touch);
      schedule(schedule_selector(TKViewport::intervalMove));
      touchMode = kScrollAnimation;
      isProcessingScroll = false;
    }
  }
  forgetLifted();
  if (fingerMap.empty()) isFlingSampled = false;
  // If the last sample is 80 ms or older, the velocity is zeroed, and any glide scheduled above
  // stops on its first tick without moving.
  if (CommUtil::getNowTime() - flingTime >= kFlingRestMs) velocity = CCPoint(0, 0);
  currentHistoryIndex = 0;
  // The whole map is cleared, not only the lifted fingers, so lifting one finger of a pinch ends
  // the pinch.
  fingerMap.clear();
  isProcessingScroll = false;
  isProcessingZoom = false;
  isScrollBegan = false;
  cancelLongClick();
}

void TKViewport::ccTouchesCancelled(engine2d::CCSet* touches, engine2d::CCEvent* event) {
  // A cancelled touch is handled as a lift, so it can still start a glide.
  ccTouchesEnded(touches, event);
}

void TKViewport::intervalMove(float) {
  // The glide decays by 0.9 per frame. Starting at 20 points, it stops after 36 frames (20 x
  // 0.9^36 < 0.5) and covers about 195 points.
  applyPos(velocity);
  velocity = velocity * 0.9f;
  if (small(velocity)) {
    unschedule(schedule_selector(TKViewport::intervalMove));
    touchMode = kIdle;
  }
}

CCPoint TKViewport::boundPos(CCPoint pos) {
  if (target == nullptr) return pos;
  const float s = target->getScale();
  // Besides clamping, this keeps curZoomScale in step with the target's scale.
  curZoomScale = s;
  const CCSize content = target->getContentSize();
  const CCPoint anchor = target->getAnchorPoint();
  // This is the shift caused by scaling about the anchor. Content 1000 wide with anchor 0.5 at
  // scale 2 gives off.x = -500.
  const CCPoint off(content.width * anchor.x * (1 - s), content.height * anchor.y * (1 - s));
  const CCSize w = winSize();
  const CCRect& b = worldBound;
  // With worldBound at origin 0, maxX keeps the world's left edge at or left of the window's, and
  // minX keeps its right edge at or right of the window's. A world narrower than the window puts
  // minX above maxX; the minimum check runs last, so pos.x always ends at minX.
  const float minX = -(off.x + b.size.width * s - w.width);
  const float maxX = b.origin.x * s - off.x;
  const float minY = -(off.y + b.size.height * s - w.height);
  const float maxY = b.origin.y * s - off.y;
  if (pos.x > maxX) pos.x = maxX;
  if (pos.x < minX) pos.x = minX;
  if (pos.y > maxY) pos.y = maxY;
  if (pos.y < minY) pos.y = minY;
  return pos;
}

void TKViewport::applyPos(const CCPoint& delta) {
  if (target == nullptr) return;
  target->setPosition(boundPos(target->getPosition() + delta));
  // The zoom centre moves with the content, so a zoom animation running during the glide keeps the
  // same content point still.
  WSZoomCenter = WSZoomCenter + delta;
  NSZoomCenter = target->convertToNodeSpace(WSZoomCenter);
}

// -- zoom -------------------------------------------------------------------

void TKViewport::beginZoom(const CCPoint& p1, const CCPoint& p2) {
  cancelLongClick();
  zoomFingersDistance = engine2d::ccpDistance(p1, p2);
  // Without scrolling, zoom centres on the window instead of between the fingers.
  const CCPoint centre = (forceStopScroll || !movable) ? centreOfWindow() : (p1 + p2) * 0.5f;
  WSZoomCenter = centre;
  if (target != nullptr) {
    NSZoomCenter = target->convertToNodeSpace(centre);
    zoomOldScale = target->getScale();
    operationStartPostition = target->getPosition();
  }
}

void TKViewport::stepZoom(const CCPoint& p1, const CCPoint& p2, float scale) {
  isProcessingZoom = true;
  float s = scale;
  if (s == 0) {
    // Two fingers that began on one point have no distance to compare with.
    if (zoomFingersDistance <= 0) return;
    // For fingers 200 apart at touch-down at scale 1, fingers now 300 apart give scale 1.5.
    s = zoomOldScale * engine2d::ccpDistance(p1, p2) / zoomFingersDistance;
  }
  s = std::max(zoomLimitationMin, std::min(zoomLimitationMax, s));
  applyZoom(s);
}

void TKViewport::applyZoom(float scale) {
  if (target == nullptr) return;
  target->setScale(scale);
  curZoomScale = scale;
  // Keep the zoom centre where it was in the window.
  const CCPoint now = target->convertToWorldSpace(NSZoomCenter);
  // After scaling, the node point under the zoom centre has moved; shifting by the difference puts
  // it back, within the bounds.
  target->setPosition(boundPos(target->getPosition() + (WSZoomCenter - now)));
  curZoomScale = scale;
}

void TKViewport::endZoom() {
  if (target == nullptr) return;
  const float s = target->getScale();
  float settle = s;
  // Scales outside [1.3 x min, 0.7 x max] animate back to the nearer edge. With min 0.5 and max 2,
  // the band is [0.65, 1.4], and a release at 1.8 settles at 1.4.
  if (s >= 0.7f * zoomLimitationMax) {
    settle = 0.7f * zoomLimitationMax;
  } else if (s <= 1.3f * zoomLimitationMin) {
    settle = 1.3f * zoomLimitationMin;
  } else {
    return;
  }
  // The steps shrink by 0.8 per tick, so together they cover 5 / 4.75, about 1.05 times the gap;
  // the clamp in intervalZoom stops the zoom exactly at the edge.
  bounceStep = std::fabs(s - settle) / kAutoZoomDivisor;
  touchMode = kZoomAnimation;
  schedule(schedule_selector(TKViewport::intervalZoom));
}

void TKViewport::intervalZoom(float) {
  // A glide left over from the pan continues while the scale bounces back.
  applyPos(velocity);
  velocity = velocity * 0.9f;
  const float s = target != nullptr ? target->getScale() : 0;
  const float low = 1.3f * zoomLimitationMin;
  const float high = 0.7f * zoomLimitationMax;
  // The clamped steps below land exactly on low or high, so exact equality does hold once the
  // bounce is done.
  if ((s == low || s == high) && small(velocity)) {
    unschedule(schedule_selector(TKViewport::intervalZoom));
    touchMode = kIdle;
    return;
  }
  float next = s;
  if (s > high) {
    next = std::max(high, s - bounceStep);
  } else if (s <= low) {
    next = std::min(low, s + bounceStep);
  }
  if (next != s) {
    applyZoom(next);
    bounceStep *= 0.8f;
  } else if (small(velocity)) {
    // Inside the comfortable range already: nothing left to do.
    unschedule(schedule_selector(TKViewport::intervalZoom));
    touchMode = kIdle;
  }
}

void TKViewport::zoomToSmooth(float scale, float duration) {
  const CCPoint c = centreOfWindow();
  // The same point twice puts the zoom centre there with zero finger distance; applyZoom is called
  // directly, so the pinch's zero guard is never needed.
  beginZoom(c, c);
  // A duration of 1 s gives 50 steps.
  smoothZoomSteps = static_cast<int>(duration / kSmoothZoomStep);
  smoothZoomCount = 0;
  if (smoothZoomSteps <= 0) {
    // No whole step (a zero or very short duration): the scale at once.
    applyZoom(scale);
    return;
  }
  // Each tick adds an equal share of the change, with no zoom limits applied. Going from 1.0 to
  // 2.0 in 50 steps adds 0.02 per tick.
  smoothZoomDelta = (scale - (target != nullptr ? target->getScale() : curZoomScale)) /
                    static_cast<float>(smoothZoomSteps);
  // The steps are counted for kSmoothZoomStep each and run at that pace, so
  // the zoom takes the duration asked for.
  schedule(schedule_selector(TKViewport::intervalZoomToSmooth), kSmoothZoomStep);
  touchMode = kZoomAnimation;
}

void TKViewport::intervalZoomToSmooth(float) {
  const float s = target != nullptr ? target->getScale() : curZoomScale;
  applyZoom(s + smoothZoomDelta);
  ++smoothZoomCount;
  if (smoothZoomCount >= smoothZoomSteps) {
    unschedule(schedule_selector(TKViewport::intervalZoomToSmooth));
    touchMode = kIdle;
  }
}

void TKViewport::doAutoZoom(const CCPoint& point) { doAutoZoom2(point, 0, 0.8f, 0.9f); }

void TKViewport::doAutoZoom2(const CCPoint& point, float scale, float zoomDecay, float panDecay) {
  if (target == nullptr) return;
  isAutoZooming = true;
  touchMode = kZoomAnimation;
  // Two points 100 apart are used only to centre the zoom on the point (or on the window when not
  // movable).
  beginZoom(point - CCPoint(50, 0), point + CCPoint(50, 0));
  autoZoomTarget = scale != 0 ? scale : getResolutionRate();
  const float r1 = 1.0f / (1.0f - zoomDecay);
  const float r2 = 1.0f / (1.0f - panDecay);
  // The zoom steps shrink by zoomDecay, so in total they cover r1 steps. Dividing by 0.95 x r1
  // makes the total about 1.05 times the gap, and zoomInOut's clamp stops it at the target.
  autoZoomStep = static_cast<float>(std::fabs(static_cast<double>(autoZoomTarget) -
                                              static_cast<double>(target->getScale())) /
                                    (0.95 * static_cast<double>(r1)));
  const float panDivisor = static_cast<float>(0.9 * static_cast<double>(r2));
  CCPoint centre(0, 0);
  if (!forceStopScroll && movable) {
    // This is the offset from the current position to the one UIUtil gives for centring the point;
    // the pan steps spread it out with a decay of panDecay.
    centre = UIUtil::moveToCenterPostion(target->convertToNodeSpace(point)) - target->getPosition();
  }
  autoPanStep = centre * (1.0f / panDivisor);
  schedule(schedule_selector(TKViewport::zoomInOut));
}

void TKViewport::zoomInOut(float) {
  if (target == nullptr) return;
  const float s = target->getScale();
  float next = s;
  if (s < autoZoomTarget) {
    next = std::min(autoZoomTarget, s + autoZoomStep);
  } else if (s > autoZoomTarget) {
    next = std::max(autoZoomTarget, s - autoZoomStep);
  }
  if (next != s) {
    applyZoom(next);
    autoZoomStep *= 0.8f;
  }
  if (!small(autoPanStep)) {
    applyPos(autoPanStep);
    autoPanStep = autoPanStep * 0.9f;
  }
  // A step too small to reach the target ends the zoom there.
  if ((target->getScale() == autoZoomTarget || autoZoomStep < 1e-6f) && small(autoPanStep)) {
    unschedule(schedule_selector(TKViewport::zoomInOut));
    touchMode = kIdle;
  }
}

void TKViewport::zoomByWheel(const CCPoint& at, float notches) {
  if (target == nullptr || !touchable || notches == 0) return;
  // The wheel does not zoom while a popup is showing.
  if (TKPopupManager::shared()->getCurrentPopup() != nullptr) return;
  unscheduleAll();
  const float low = 1.3f * zoomLimitationMin;
  const float high = 0.7f * zoomLimitationMax;
  const float s = target->getScale();
  // Each notch multiplies the scale by kWheelStep, and negative notches divide by it. The result
  // stays within the settle band, so no bounce follows.
  const float wanted = std::max(low, std::min(high, s * std::pow(kWheelStep, notches)));
  const CCPoint centre = (forceStopScroll || !movable) ? centreOfWindow() : at;
  WSZoomCenter = centre;
  NSZoomCenter = target->convertToNodeSpace(centre);
  applyZoom(wanted);
}

void TKViewport::handleMouseWheel(float x, float y, float, float notchesY) {
  // The static handler drives the viewport that last took the wheel, and only while it is running.
  if (s_wheelViewport == nullptr || !s_wheelViewport->isRunning()) return;
  // convertToGL flips the window's y axis into the engine's coordinates.
  const CCPoint at = engine2d::CCDirector::sharedDirector()->convertToGL(CCPoint(x, y));
  s_wheelViewport->zoomByWheel(at, notchesY);
}

// -- programmatic scrolling --------------------------------------------------

void TKViewport::unscheduleAll() {
  if (target != nullptr) target->stopActionByTag(kScrollActionTag);
  if (touchMode == kZoomAnimation) {
    unschedule(schedule_selector(TKViewport::intervalZoom));
    unschedule(schedule_selector(TKViewport::intervalZoomToSmooth));
    touchMode = kIdle;
  } else if (touchMode == kScrollAnimation) {
    unschedule(schedule_selector(TKViewport::intervalMove));
    touchMode = kIdle;
  }
  // The auto zoom's step is left running only while an auto zoom is in progress; otherwise it is
  // stopped and the mode set to idle.
  if (!isAutoZooming) {
    unschedule(schedule_selector(TKViewport::zoomInOut));
    touchMode = kIdle;
  }
}

namespace {

// The stage position clamped so the world covers the window.
CCPoint clampToWorld(CCPoint pos, engine2d::CCNode* target) {
  const CCSize w = winSize();
  // x stays within [w.width - 7971 x scaleX, 0]. A width of 1024 at scale 0.5 gives [-2961.5, 0].
  // These limits are separate from the worldBound that boundPos uses.
  const float lowX = w.width - 7971 * target->getScaleX();
  const float lowY = w.height - 4412 * target->getScaleY();
  pos.x = std::min(0.0f, std::max(lowX, pos.x));
  // When the low limit lies above 0, the position ends at 0, because the minimum is applied last.
  pos.y = std::min(0.0f, std::max(lowY, pos.y));
  return pos;
}

void runScroll(engine2d::CCNode* target, engine2d::CCFiniteTimeAction* move,
               engine2d::CCCallFunc* done) {
  // The callback is sequenced after the move only when given. The tag lets unscheduleAll stop the
  // scroll.
  engine2d::CCAction* action =
      done != nullptr ? static_cast<engine2d::CCAction*>(
                            engine2d::CCSequence::createWithTwoActions(move, done))
                      : static_cast<engine2d::CCAction*>(move);
  action->setTag(TKViewport::kScrollActionTag);
  target->runAction(action);
}

}  // namespace

void TKViewport::scrollTo(const CCPoint& pos, engine2d::CCCallFunc* done, bool animated) {
  unscheduleAll();
  if (target == nullptr) return;
  isProcessingScroll = true;
  touchMode = kScrollAnimation;
  const CCPoint to = clampToWorld(pos, target);
  if (animated) {
    runScroll(target, engine2d::CCEaseOut::create(engine2d::CCMoveTo::create(0.4f, to), 3), done);
  } else {
    target->setPosition(to);
    // Without animation, the callback runs before this returns.
    if (done != nullptr) done->execute();
  }
  // The flag is cleared once the move action has started, not when the move finishes.
  isProcessingScroll = false;
}

void TKViewport::scrollToSmooth(const CCPoint& pos, engine2d::CCCallFunc* done, float duration) {
  unscheduleAll();
  if (target == nullptr) return;
  isProcessingScroll = true;
  touchMode = kScrollAnimation;
  runScroll(target, engine2d::CCMoveTo::create(duration, clampToWorld(pos, target)), done);
  isProcessingScroll = false;
}

void TKViewport::scrollBy(const CCPoint& offset, engine2d::CCCallFunc* done, float duration) {
  unscheduleAll();
  if (target == nullptr) return;
  isProcessingScroll = true;
  touchMode = kScrollAnimation;
  const CCPoint current = target->getPosition();
  // A positive offset moves the target left and down.
  CCPoint to = current - offset;
  const CCSize w = winSize();
  const float lowX = w.width - 7971 * target->getScaleX();
  const float lowY = w.height - 4412 * target->getScaleY();
  // A step past 0 keeps the current coordinate rather than clamping to 0. With current x at -30
  // and offset x at -50, the target x would be 20, so x stays at -30.
  if (to.x > 0) to.x = current.x;
  if (to.x < lowX) to.x = lowX;
  if (to.y > 0) to.y = current.y;
  if (to.y < lowY) to.y = lowY;
  // A negative duration jumps at once and does not call done.
  if (duration < 0) {
    target->setPosition(to);
    return;
  }
  runScroll(target, engine2d::CCEaseOut::create(engine2d::CCMoveTo::create(duration, to), 3),
            done);
  isProcessingScroll = false;
}

}  // namespace TillKeep
