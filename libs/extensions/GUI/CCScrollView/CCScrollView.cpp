/*
 * Scrolls and zooms a container node inside a fixed view rectangle. One finger drags the
 * container's position and two fingers pinch its scale. A released drag keeps moving by a
 * shrinking step until it slows down or overshoots, then eases back inside the limits.
 * minContainerOffset and maxContainerOffset bound the position, with insets of a fifth of the view
 * beyond them for overshoot. Drawing is clipped to the view with the GL scissor, nested within any
 * enclosing clip. A static list of the views on stage routes mouse-wheel notches to the innermost
 * view under the pointer, and every position change is reported to the delegate.
 */
#include "GUI/CCScrollView/CCScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "effects/CCGrid.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCDevice.h"
#include "platform/linux/CCEGLView.h"
#include "support/CCPointExtension.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "shaders/ccQuadBatch.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

namespace {

// The first value is the per-tick factor applied to the release step; the second is the step in
// points under which deceleration ends. Example: a 20-point step falls to 1 point or below after
// 59 ticks (20 × 0.95^59 ≈ 0.97).
const float kScrollDeaccelRate = 0.95f;
const float kScrollDeaccelDist = 1.0f;
// The duration of animated offsets, including the ease back after a fling.
const float kBounceDuration = 0.15f;
// The tag of the container's animated move, so that a new move replaces it.
const int kAnimatedScrollTag = 0x5C0011;
// The overshoot allowed past each limit while flinging, as a share of the view size (see
// updateInset).
const float kInsetRatio = 0.2f;
// A finger must move this far (in inches) before the view scrolls.
const float kMoveInch = 7.0f / 160.0f;

// The scroll views between onEnter and onExit, for the mouse wheel.
std::vector<CCScrollView*>& runningViews() {
  // A function-local static, so the list exists before any view registers. Views add themselves in
  // onEnter and leave in onExit or in their destructor.
  static std::vector<CCScrollView*> views;
  return views;
}

const float kWheelStep = 40.0f;  // points a wheel notch scrolls

// Counts ancestors, which gives the nesting depth in the scene tree, not the z-order.
int depthOf(CCNode* node) {
  int depth = 0;
  for (CCNode* p = node->getParent(); p != nullptr; p = p->getParent()) {
    ++depth;
  }
  return depth;
}

bool shownOnScreen(CCNode* node) {
  // A node counts as shown only if it and every ancestor are visible.
  for (CCNode* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) {
      return false;
    }
  }
  return true;
}

CCEGLView* glView() {
  CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
  return view != nullptr ? view : CCEGLView::existingOpenGLView();
}

float pointsToInches(float points) {
  CCEGLView* view = glView();
  // Points are scaled to the view's pixels (the average of both scales, or 1 without a view) and
  // divided by the device DPI. Example: with scale 1 and 160 DPI, kMoveInch becomes 7 points.
  const float scale = view != nullptr ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
  return points * scale / static_cast<float>(CCDevice::getDPI());
}

}  // namespace

CCScrollView::CCScrollView()
    : m_bBounceable(false),
      m_bClippingToBounds(false),
      m_uFirstVisibleIndex(0),
      m_uLastVisibleIndex(0),
      m_fPageHeight(20.0f),
      m_fPageWidth(20.0f),
      m_pDelegate(nullptr),
      m_eDirection(kCCScrollViewDirectionBoth),
      m_bDragging(false),
      m_pContainer(nullptr),
      m_bTouchMoved(false),
      m_bDeaccelerating(false),
      m_fTouchLength(0.0f),
      m_pTouches(nullptr),
      m_fMinScale(0.0f),
      m_fMaxScale(0.0f),
      m_bScissorRestored(false) {}

CCScrollView::~CCScrollView() {
  std::vector<CCScrollView*>& views = runningViews();
  // A view destroyed without onExit is also taken off the wheel list here, so the wheel handler
  // cannot reach it once it is freed.
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  CC_SAFE_RELEASE(m_pTouches);
}

CCScrollView* CCScrollView::create() {
  CCScrollView* view = new CCScrollView();
  // The returned view is autoreleased; on failure it is deleted and null is returned.
  if (view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

// The defaults are a 200 by 200 view and a new, empty container.
bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

bool CCScrollView::initWithViewSize(CCSize size, CCNode* container) {
  if (!CCLayer::init()) {
    return false;
  }
  // A given container is used as is. A null one is replaced by a fresh layer anchored at its
  // bottom-left corner, so its position is that corner's place in the view.
  m_pContainer = container;
  if (m_pContainer == nullptr) {
    m_pContainer = CCLayer::create();
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
  setViewSize(size);
  setTouchEnabled(true);
  // Releases a touch array left over from an earlier init before making a new one.
  CC_SAFE_RELEASE(m_pTouches);
  m_pTouches = new CCArray();
  m_pTouches->init();
  m_pDelegate = nullptr;
  m_bBounceable = true;
  m_bClippingToBounds = true;
  m_eDirection = kCCScrollViewDirectionBoth;
  m_pContainer->setPosition(CCPoint(0.0f, 0.0f));
  m_fTouchLength = 0.0f;
  // Goes through the addChild override, which puts the container itself on the layer because it
  // equals m_pContainer.
  addChild(m_pContainer);
  m_fMinScale = m_fMaxScale = 1.0f;
  CCEGLView::setMouseWheelHandler(&CCScrollView::handleMouseWheel);
  return true;
}

void CCScrollView::onEnter() {
  CCLayer::onEnter();
  std::vector<CCScrollView*>& views = runningViews();
  // Guarded against duplicates in case onEnter runs twice without onExit.
  if (std::find(views.begin(), views.end(), this) == views.end()) {
    views.push_back(this);
  }
}

void CCScrollView::onExit() {
  std::vector<CCScrollView*>& views = runningViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  CCLayer::onExit();
}

void CCScrollView::handleMouseWheel(float x, float y, float notchesX, float notchesY) {
  // Window coordinates are turned into GL coordinates (origin at the bottom left) before the hit
  // test against each view's world rectangle.
  const CCPoint location = CCDirector::sharedDirector()->convertToGL(CCPoint(x, y));
  CCScrollView* target = nullptr;
  int targetDepth = -1;
  for (CCScrollView* view : runningViews()) {
    // Views with touch turned off, or hidden through any ancestor, take no wheel input.
    if (!view->isTouchEnabled() || !shownOnScreen(view) ||
        !view->getViewRect().containsPoint(location)) {
      continue;
    }
    const int depth = depthOf(view);
    if (depth >= targetDepth) {  // the innermost; among equals the last entered
      target = view;
      targetDepth = depth;
    }
  }
  if (target != nullptr) {
    target->scrollByWheel(notchesX, notchesY);
  }
}

void CCScrollView::scrollByWheel(float notchesX, float notchesY) {
  if (m_pContainer == nullptr || m_bDragging) {
    return;  // a finger holds the view
  }
  // A fling still running would otherwise keep moving the container away from where the wheel put
  // it.
  stopDeaccelerating();
  // Turning the wheel away from the user shows what lies above: the
  // container moves down. A sideways turn to the right shows what lies to
  // the right.
  CCPoint move(-notchesX * kWheelStep, -notchesY * kWheelStep);
  if (m_eDirection == kCCScrollViewDirectionVertical) {
    move.x = 0;
  } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
    // A plain wheel scrolls a horizontal view too.
    move = CCPoint(move.x != 0 ? move.x : move.y, 0);
  }
  // The result is clamped to the limits even when the view bounces, since the wheel has no ease
  // back. The two clamp orders differ when the content is smaller than the view (minOffset above
  // maxOffset): x settles on 0, the left edge, and y on minOffset.y, the top edge. Example: a view
  // 200 high with content 150 high puts y at 50.
  CCPoint offset = m_pContainer->getPosition() + move;
  const CCPoint minOffset = minContainerOffset();
  const CCPoint maxOffset = maxContainerOffset();
  offset.x = std::min(std::max(offset.x, minOffset.x), maxOffset.x);
  offset.y = std::max(std::min(offset.y, maxOffset.y), minOffset.y);
  // The offset is set, and the delegate told, only when the position actually changes.
  if (offset.x != m_pContainer->getPosition().x || offset.y != m_pContainer->getPosition().y) {
    setContentOffset(offset, false);
  }
}

void CCScrollView::setUsePageMode(bool usePageMode, float pageWidth, float pageHeight) {
  CC_UNUSED_PARAM(usePageMode);
  m_fPageWidth = pageWidth;
  m_fPageHeight = pageHeight;
}

// --- offsets ---

void CCScrollView::setContentOffset(CCPoint offset, bool animated) {
  // Animated offsets run as an action over kBounceDuration and report every frame. Immediate ones
  // are clamped to the limits unless the view bounces, then reported once.
  if (animated) {
    setContentOffsetInDuration(offset, kBounceDuration);
    return;
  }
  if (!m_bBounceable) {
    const CCPoint minOffset = minContainerOffset();
    const CCPoint maxOffset = maxContainerOffset();
    offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
    offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
  }
  m_pContainer->setPosition(offset);
  didScroll();
}

void CCScrollView::setContentOffsetForMove(CCPoint offset, bool animated) {
  setContentOffset(offset, animated);
}

CCPoint CCScrollView::getContentOffset() { return m_pContainer->getPosition(); }

void CCScrollView::setContentOffsetInDuration(CCPoint offset, float dt) {
  // A move still running is replaced: left alone it would pull the container
  // towards its own end and, when it ended, stop the new move's reports.
  m_pContainer->stopActionByTag(kAnimatedScrollTag);
  CCFiniteTimeAction* scroll = CCMoveTo::create(dt, offset);
  CCFiniteTimeAction* expire =
      CCCallFuncN::create(this, callfuncN_selector(CCScrollView::stoppedAnimatedScroll));
  CCAction* move = CCSequence::create(scroll, expire, nullptr);
  move->setTag(kAnimatedScrollTag);
  m_pContainer->runAction(move);
  // didScroll is reported every frame while the move runs.
  schedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

void CCScrollView::performedAnimatedScroll(float dt) {
  CC_UNUSED_PARAM(dt);
  // A finger drag stops the per-frame reports. The move action itself keeps running and still
  // reports once when it ends.
  if (m_bDragging) {
    unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
    return;
  }
  didScroll();
}

void CCScrollView::stoppedAnimatedScroll(CCNode* node) {
  CC_UNUSED_PARAM(node);
  unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
  didScroll();
}

void CCScrollView::didScroll() {
  if (m_pDelegate != nullptr) {
    m_pDelegate->scrollViewDidScroll(this);
  }
}

void CCScrollView::setContainerPosition(const CCPoint& position) {
  m_pContainer->setPosition(position);
}

CCPoint CCScrollView::minContainerOffset() {
  // The lowest position on each axis: the view size minus the scaled content size. Example: a view
  // 200 high with content 600 high at scale 1 gives y -400, which shows the content's top;
  // maxContainerOffset (0, 0) shows its bottom-left.
  return CCPoint(
      m_tViewSize.width - m_pContainer->getContentSize().width * m_pContainer->getScaleX(),
      m_tViewSize.height - m_pContainer->getContentSize().height * m_pContainer->getScaleY());
}

CCPoint CCScrollView::maxContainerOffset() { return CCPoint(0.0f, 0.0f); }

void CCScrollView::relocateContainer(bool animated) {
  // Only the axes the direction scrolls are clamped, in the same orders as scrollByWheel, and the
  // offset is set only when it changes.
  const CCPoint oldPoint = m_pContainer->getPosition();
  const CCPoint minOffset = minContainerOffset();
  const CCPoint maxOffset = maxContainerOffset();
  float newX = oldPoint.x;
  float newY = oldPoint.y;
  if (m_eDirection == kCCScrollViewDirectionBoth ||
      m_eDirection == kCCScrollViewDirectionHorizontal) {
    newX = std::max(newX, minOffset.x);
    newX = std::min(newX, maxOffset.x);
  }
  if (m_eDirection == kCCScrollViewDirectionBoth ||
      m_eDirection == kCCScrollViewDirectionVertical) {
    newY = std::min(newY, maxOffset.y);
    newY = std::max(newY, minOffset.y);
  }
  if (newY != oldPoint.y || newX != oldPoint.x) {
    setContentOffset(CCPoint(newX, newY), animated);
  }
}

float CCScrollView::getZoomScale() { return m_pContainer->getScale(); }

void CCScrollView::setZoomScale(float s) {
  // The unclamped scale is compared, so a request outside the limits still runs and settles on the
  // nearest limit. With the limits of 1 and 1 set in initWithViewSize, every request clamps to 1.
  if (m_pContainer->getScale() == s) {
    return;
  }
  // The zoom keeps the point under the pinch (or under the view's centre)
  // where it is; both are taken in world space.
  CCPoint centre;
  if (m_fTouchLength == 0.0f) {
    centre = convertToWorldSpace(CCPoint(m_tViewSize.width * 0.5f, m_tViewSize.height * 0.5f));
  } else {
    centre = convertToWorldSpace(m_tTouchPoint);
  }
  // The zoom centre is taken in container coordinates before scaling and carried back to world
  // coordinates after. The difference then shifts the container so that the centre stays still.
  // Example: at scale 1 with the container at 0 and the centre at world x 100, scaling to 2 moves
  // that point to 200, so the container shifts by -100.
  const CCPoint oldCentre = m_pContainer->convertToNodeSpace(centre);
  m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, s)));
  const CCPoint newCentre = m_pContainer->convertToWorldSpace(oldCentre);
  const CCPoint offset = centre - newCentre;
  if (m_pDelegate != nullptr) {
    // The delegate hears of the zoom before the compensating offset is set; that offset then
    // reports a scroll.
    m_pDelegate->scrollViewDidZoom(this);
  }
  setContentOffset(m_pContainer->getPosition() + offset, false);
}

CCRect CCScrollView::getViewRect() {
  // Builds the view's world rectangle from its world origin and the product of scales up the tree;
  // rotation and skew are not taken into account. A negative total scale flips the rectangle,
  // moving its origin to the other side. Example: width 200, total x scale -1 and world x 300 give
  // x 100 and width 200.
  CCPoint screenPos = convertToWorldSpace(CCPointZero);
  float scaleX = getScaleX();
  float scaleY = getScaleY();
  for (CCNode* p = getParent(); p != nullptr; p = p->getParent()) {
    scaleX *= p->getScaleX();
    scaleY *= p->getScaleY();
  }
  if (scaleX < 0.0f) {
    screenPos.x += m_tViewSize.width * scaleX;
    scaleX = -scaleX;
  }
  if (scaleY < 0.0f) {
    screenPos.y += m_tViewSize.height * scaleY;
    scaleY = -scaleY;
  }
  return CCRect(screenPos.x, screenPos.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

void CCScrollView::setViewSize(CCSize size) {
  // CCNode::setContentSize is called directly because this class's override sets the container's
  // size instead.
  m_tViewSize = size;
  CCNode::setContentSize(size);
}

void CCScrollView::setContainer(CCNode* pContainer) {
  if (pContainer == nullptr) {
    return;
  }
  // The view may hold the only reference to its current container, which can
  // come back here: it is kept through the removal, and not cleaned up (its
  // actions and its children's go on).
  pContainer->retain();
  if (pContainer == m_pContainer) {
    CCLayer::removeChild(pContainer, false);
  }
  // Removes every child of the view with cleanup. A re-set container was detached first without
  // cleanup, so only a different old container is cleaned up.
  removeAllChildrenWithCleanup(true);
  m_pContainer = pContainer;
  m_pContainer->ignoreAnchorPointForPosition(false);
  m_pContainer->setAnchorPoint(CCPoint(0.0f, 0.0f));
  addChild(m_pContainer);
  pContainer->release();
  setViewSize(m_tViewSize);
}

// --- node ---

const CCSize& CCScrollView::getContentSize() const {
  // The reported content size is the container's; without a container, the node's own size is
  // used.
  return m_pContainer != nullptr ? m_pContainer->getContentSize() : m_obContentSize;
}

void CCScrollView::setContentSize(const CCSize& size) {
  // Sets the scrollable area and recomputes the fling insets from it; ignored when there is no
  // container.
  if (m_pContainer != nullptr) {
    m_pContainer->setContentSize(size);
    updateInset();
  }
}

void CCScrollView::updateInset() {
  if (m_pContainer == nullptr) {
    return;
  }
  const CCPoint maxOffset = maxContainerOffset();
  const CCPoint minOffset = minContainerOffset();
  // Example: a 200 by 200 view with 600 by 600 content gives insets of 40, a maximum of (40, 40)
  // and a minimum of (-440, -440).
  m_fMaxInset = CCPoint(maxOffset.x + m_tViewSize.width * kInsetRatio,
                        maxOffset.y + m_tViewSize.height * kInsetRatio);
  m_fMinInset = CCPoint(minOffset.x - m_tViewSize.width * kInsetRatio,
                        minOffset.y - m_tViewSize.height * kInsetRatio);
}

void CCScrollView::addChild(CCNode* child, int zOrder, int tag) {
  // Every child is anchored at its bottom-left corner, so its position is a corner in container
  // space.
  child->ignoreAnchorPointForPosition(false);
  child->setAnchorPoint(CCPoint(0.0f, 0.0f));
  // Children go into the container and scroll with it; the container itself goes on the layer.
  if (m_pContainer != nullptr && m_pContainer != child) {
    m_pContainer->addChild(child, zOrder, tag);
  } else {
    CCLayer::addChild(child, zOrder, tag);
  }
}

// Both shorter overloads keep the child's own tag (and z-order) and forward to the three-argument
// form.
void CCScrollView::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child->getTag()); }

void CCScrollView::addChild(CCNode* child) { addChild(child, child->getZOrder(), child->getTag()); }

void CCScrollView::setTouchEnabled(bool e) {
  CCLayer::setTouchEnabled(e);
  // Turning touch off forgets held touches and drag state, so a later touch starts a fresh drag
  // instead of resuming an old one.
  if (!e) {
    m_bDragging = false;
    m_bTouchMoved = false;
    if (m_pTouches != nullptr) {
      m_pTouches->removeAllObjects();
    }
  }
}

void CCScrollView::registerWithTouchDispatcher() {
  // Registered as targeted with swallowing off, so touches this view claims still reach other
  // targeted handlers.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                          false);
}

// --- drawing ---

void CCScrollView::beforeDraw() {
  // Narrows the GL scissor to the view rectangle. m_bScissorRestored records whether an enclosing
  // clip was active, which tells afterDraw to restore that clip instead of turning the scissor
  // test off. The flag is reset on each call, so a clip from the previous frame is not restored.
  if (!m_bClippingToBounds) {
    return;
  }
  m_bScissorRestored = false;
  CCEGLView* view = glView();
  if (view == nullptr) {
    return;
  }
  const CCRect frame = getViewRect();
  if (view->isScissorEnabled()) {
    // Inside an enclosing clip: draw only where both windows overlap.
    m_bScissorRestored = true;
    m_tParentScissorRect = view->getScissorRect();
    if (frame.intersectsRect(m_tParentScissorRect)) {
      const float x = std::max(frame.getMinX(), m_tParentScissorRect.getMinX());
      const float y = std::max(frame.getMinY(), m_tParentScissorRect.getMinY());
      const float xx = std::min(frame.getMaxX(), m_tParentScissorRect.getMaxX());
      const float yy = std::min(frame.getMaxY(), m_tParentScissorRect.getMaxY());
      view->setScissorInPoints(x, y, xx - x, yy - y);
    } else {
      // No overlap: nothing of this view may show.
      view->setScissorInPoints(frame.getMinX(), frame.getMinY(), 0, 0);
    }
  } else {
    // Batched quads are flushed before the scissor state changes, so drawing queued before this
    // view is not clipped by it.
    ccQuadBatchFlush();
    glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
  }
}

void CCScrollView::afterDraw() {
  if (!m_bClippingToBounds) {
    return;
  }
  CCEGLView* view = glView();
  if (view == nullptr) {
    return;
  }
  // Restores the enclosing window that beforeDraw narrowed; without one, it flushes and turns the
  // scissor test off.
  if (m_bScissorRestored) {
    view->setScissorInPoints(m_tParentScissorRect.origin.x, m_tParentScissorRect.origin.y,
                             m_tParentScissorRect.size.width, m_tParentScissorRect.size.height);
  } else {
    ccQuadBatchFlush();
    glDisable(GL_SCISSOR_TEST);
  }
}

void CCScrollView::visit() {
  if (!isVisible()) {
    return;
  }
  // Follows the engine's usual node visit, with the clip set before the children draw and cleared
  // after, so the container and its contents are cut to the view.
  kmGLPushMatrix();
  if (m_pGrid != nullptr && m_pGrid->isActive()) {
    m_pGrid->beforeDraw();
    transformAncestors();
  }
  transform();
  beforeDraw();
  // Children with a negative z-order draw before this node's own draw, and the rest after. The
  // first loop stops at the first child whose z-order is not negative.
  if (m_pChildren != nullptr && m_pChildren->count() > 0) {
    unsigned int i = 0;
    for (; i < m_pChildren->count(); ++i) {
      CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
      if (child->getZOrder() < 0) {
        child->visit();
      } else {
        break;
      }
    }
    draw();
    for (; i < m_pChildren->count(); ++i) {
      static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->visit();
    }
  } else {
    draw();
  }
  afterDraw();
  if (m_pGrid != nullptr && m_pGrid->isActive()) {
    m_pGrid->afterDraw(this);
  }
  kmGLPopMatrix();
}

// --- touches ---

bool CCScrollView::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(event);
  // A touch is claimed only while the view is visible; returning false leaves the touch to other
  // handlers.
  if (!isVisible() || m_pTouches == nullptr) {
    return false;
  }
  const CCRect frame = getViewRect();
  // More than two held touches are refused, and so is any new finger once a drag has moved, so a
  // drag never turns into a pinch midway. The hit point is the touch carried through the container
  // into world space.
  if (m_pTouches->count() > 2 || m_bTouchMoved ||
      !frame.containsPoint(
          m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(touch)))) {
    return false;
  }
  if (!m_pTouches->containsObject(touch)) {
    m_pTouches->addObject(touch);
  }
  // The first finger starts a drag from its point in the view's space and resets the step and the
  // pinch length.
  if (m_pTouches->count() == 1) {
    m_tTouchPoint = convertTouchToNodeSpace(touch);
    m_bTouchMoved = false;
    m_bDragging = true;
    m_tScrollDistance = CCPoint(0.0f, 0.0f);
    m_fTouchLength = 0.0f;
  } else if (m_pTouches->count() == 2) {
    CCTouch* t0 = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    CCTouch* t1 = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const CCPoint p0 = convertTouchToNodeSpace(t0);
    const CCPoint p1 = convertTouchToNodeSpace(t1);
    m_tTouchPoint = CCPoint((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    m_fTouchLength = ccpDistance(m_pContainer->convertTouchToNodeSpace(t0),
                                 m_pContainer->convertTouchToNodeSpace(t1));
    // Dragging is cleared so that moves go to the pinch branch.
    m_bDragging = false;
  }
  return true;
}

void CCScrollView::ccTouchMoved(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(event);
  if (!isVisible() || m_pTouches == nullptr || !m_pTouches->containsObject(touch)) {
    return;
  }
  if (m_pTouches->count() == 1 && m_bDragging) {
    const CCPoint newPoint =
        convertTouchToNodeSpace(static_cast<CCTouch*>(m_pTouches->objectAtIndex(0)));
    CCPoint moveDistance = newPoint - m_tTouchPoint;
    float distance = 0.0f;
    // The distance that counts toward the start threshold is along the scroll axis, or the
    // straight-line distance when both axes scroll. It is measured from the touch-down point,
    // since m_tTouchPoint is not updated while below the threshold.
    if (m_eDirection == kCCScrollViewDirectionVertical) {
      distance = moveDistance.y;
    } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
      distance = moveDistance.x;
    } else {
      distance = std::sqrt(moveDistance.x * moveDistance.x + moveDistance.y * moveDistance.y);
    }
    if (!m_bTouchMoved) {
      if (std::fabs(pointsToInches(distance)) < kMoveInch) {
        return;  // not far enough yet
      }
      moveDistance = CCPoint(0.0f, 0.0f);  // no jump on the first move
    }
    // The last point is updated even when the finger is outside the view, so re-entering does not
    // jump.
    m_tTouchPoint = newPoint;
    m_bTouchMoved = true;
    if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
      if (m_eDirection == kCCScrollViewDirectionVertical) {
        moveDistance = CCPoint(0.0f, moveDistance.y);
      } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
        moveDistance = CCPoint(moveDistance.x, 0.0f);
      }
      // The step of this event is kept for the fling on release.
      m_tScrollDistance = moveDistance;
      setContentOffsetForMove(m_pContainer->getPosition() + moveDistance, false);
    }
  } else if (m_pTouches->count() == 2 && !m_bDragging) {
    CCTouch* t0 = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    CCTouch* t1 = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const float len = ccpDistance(m_pContainer->convertTouchToNodeSpace(t0),
                                  m_pContainer->convertTouchToNodeSpace(t1));
    // The scale follows the ratio of the current distance to the distance at touch-down, both in
    // container space. Example: the distance is 100 at scale 1. Spreading the fingers to 200
    // screen points gives 200 and scale 2, if the limits allow it. On the next move the same
    // spread measures 100 in container space at scale 2, so the scale stays at 2.
    if (m_fTouchLength != 0.0f) {
      setZoomScale(getZoomScale() * len / m_fTouchLength);
    }
  }
}

void CCScrollView::ccTouchEnded(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(event);
  if (!isVisible() || m_pTouches == nullptr) {
    return;
  }
  if (m_pTouches->containsObject(touch)) {
    // Only a single finger that has moved starts the fling; a tap or the end of a pinch does not.
    if (m_pTouches->count() == 1 && m_bTouchMoved) {
      m_bDeaccelerating = true;
      schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
    }
    m_pTouches->removeObject(touch);
  }
  // Drag state clears only when the last finger lifts.
  if (m_pTouches->count() == 0) {
    m_bDragging = false;
    m_bTouchMoved = false;
  }
}

void CCScrollView::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
  CC_UNUSED_PARAM(event);
  if (!isVisible() || m_pTouches == nullptr) {
    return;
  }
  // A cancelled touch never starts a fling.
  m_pTouches->removeObject(touch);
  if (m_pTouches->count() == 0) {
    m_bDragging = false;
    m_bTouchMoved = false;
  }
}

void CCScrollView::deaccelerateScrolling(float dt) {
  CC_UNUSED_PARAM(dt);
  // A new drag stops the fling at once.
  if (m_bDragging) {
    stopDeaccelerating();
    return;
  }
  // Each tick moves the container by the last step and shrinks the step. setContentOffset then
  // clamps the position when the view does not bounce, and reports the scroll.
  m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
  CCPoint maxInset;
  CCPoint minInset;
  if (m_bBounceable) {
    maxInset = m_fMaxInset;
    minInset = m_fMinInset;
  } else {
    maxInset = maxContainerOffset();
    minInset = minContainerOffset();
  }
  m_tScrollDistance = m_tScrollDistance * kScrollDeaccelRate;
  setContentOffset(m_pContainer->getPosition(), false);
  const CCPoint pos = m_pContainer->getPosition();
  // The fling ends when the step is at most kScrollDeaccelDist on both axes, or when the container
  // reaches the inset band (when bouncing) or a limit (when not). relocateContainer then eases it
  // back within the limits over kBounceDuration.
  if ((std::fabs(m_tScrollDistance.x) <= kScrollDeaccelDist &&
       std::fabs(m_tScrollDistance.y) <= kScrollDeaccelDist) ||
      pos.y >= maxInset.y || pos.y <= minInset.y || pos.x >= maxInset.x || pos.x <= minInset.x) {
    stopDeaccelerating();
    relocateContainer(true);
  }
}

void CCScrollView::stopDeaccelerating() {
  unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
  m_bDeaccelerating = false;
}

NS_CC_EXT_END
