#pragma once
// A window (the view size) onto a larger container node: one finger moves the
// container, with inertia after release and an elastic overshoot at the
// edges; two fingers zoom; everything outside the window is clipped with the
// GL scissor.
//
//   CCScrollView* view = new CCScrollView();
//   view->initWithViewSize(CCSize(300, 200), nullptr);
//   view->autorelease();
//   view->setDirection(kCCScrollViewDirectionVertical);
//   view->getContainer()->addChild(content);
//   view->setContentSize(content->getContentSize());

#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_EXT_BEGIN

typedef enum {
  kCCScrollViewDirectionNone = -1,
  kCCScrollViewDirectionHorizontal = 0,
  kCCScrollViewDirectionVertical,
  kCCScrollViewDirectionBoth,
} CCScrollViewDirection;

class CCScrollView;

/// Hears the scrolling and zooming of a scroll view.
class CCScrollViewDelegate {
 public:
  virtual ~CCScrollViewDelegate() {}
  virtual void scrollViewDidScroll(CCScrollView* view) = 0;
  virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

class CCScrollView : public ::engine2d::CCLayer {
 public:
  CCScrollView();
  ~CCScrollView() override;

  /// A 200 x 200 view over a new container; null when the init fails.
  static CCScrollView* create();

  bool init() override;
  /// A null container becomes a new empty layer anchored at (0, 0).
  bool initWithViewSize(::engine2d::CCSize size, ::engine2d::CCNode* container = nullptr);

  // --- hooks that a table gives meaning to ---
  virtual unsigned int numberOfCellsInTableView() { return 0; }
  virtual unsigned int rawNumberOfCellsInTableView() { return 0; }
  virtual void setDirection(CCScrollViewDirection eDirection) { m_eDirection = eDirection; }
  virtual int __indexFromOffset(::engine2d::CCPoint offset) {
    CC_UNUSED_PARAM(offset);
    return 0;
  }
  virtual int _indexFromOffset(::engine2d::CCPoint offset) {
    CC_UNUSED_PARAM(offset);
    return 0;
  }
  virtual ::engine2d::CCPoint __offsetFromIndex(unsigned int index) {
    CC_UNUSED_PARAM(index);
    return ::engine2d::CCPointZero;
  }
  virtual ::engine2d::CCPoint _offsetFromIndex(unsigned int index) {
    CC_UNUSED_PARAM(index);
    return ::engine2d::CCPointZero;
  }

  CCScrollViewDirection getDirection() { return m_eDirection; }
  /// Stores the page size for subclasses; the flag is not kept.
  void setUsePageMode(bool usePageMode, float pageWidth, float pageHeight);

  // --- offsets (the container's position) ---
  /// Clamped into [min, max] offset when bouncing is off; tells the delegate.
  void setContentOffset(::engine2d::CCPoint offset, bool animated = false);
  /// The same as setContentOffset; finger moves go through this one.
  void setContentOffsetForMove(::engine2d::CCPoint offset, bool animated = false);
  ::engine2d::CCPoint getContentOffset();
  /// Moves the container over `dt` seconds, telling the delegate every frame.
  void setContentOffsetInDuration(::engine2d::CCPoint offset, float dt);
  void setContainerPosition(const ::engine2d::CCPoint& position);
  ::engine2d::CCPoint minContainerOffset();
  ::engine2d::CCPoint maxContainerOffset();
  /// Brings the container back into range when it is outside.
  void relocateContainer(bool animated);

  /// The container's scale.
  float getZoomScale();
  /// Zooms around the pinch's centre (or the view's centre), clamped into
  /// [minimum, maximum] scale.
  void setZoomScale(float s);

  /// The window in world space.
  ::engine2d::CCRect getViewRect();
  ::engine2d::CCSize getViewSize() { return m_tViewSize; }
  /// Also this node's own content size.
  void setViewSize(::engine2d::CCSize size);

  ::engine2d::CCNode* getContainer() { return m_pContainer; }
  /// Replaces every child by the node; ignored for null.
  void setContainer(::engine2d::CCNode* pContainer);

  CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
  /// Not retained.
  void setDelegate(CCScrollViewDelegate* pDelegate) { m_pDelegate = pDelegate; }

  bool isDragging() { return m_bDragging; }
  bool isTouchMoved() { return m_bTouchMoved; }

  // --- node ---
  /// The container's content size.
  const ::engine2d::CCSize& getContentSize() const override;
  /// Sets the container's content size and the elastic limits.
  void setContentSize(const ::engine2d::CCSize& size) override;
  void visit() override;
  /// Children other than the container go into the container.
  void addChild(::engine2d::CCNode* child, int zOrder, int tag) override;
  void addChild(::engine2d::CCNode* child, int zOrder) override;
  void addChild(::engine2d::CCNode* child) override;
  /// Turning touch off also forgets the touches held.
  void setTouchEnabled(bool e) override;
  /// Targeted, not swallowing: controls below still see the touches.
  void registerWithTouchDispatcher() override;

  bool ccTouchBegan(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchMoved(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchEnded(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchCancelled(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;

  /// A desktop addition: running views take the mouse wheel. The innermost
  /// touch-enabled view under the cursor scrolls by 40 points a notch, kept
  /// within its range. The views are kept in a main-thread list from onEnter
  /// to onExit; the first view made installs the GL view's wheel handler.
  void onEnter() override;
  void onExit() override;
  /// The wheel entry the GL view calls (cursor in view points, y down).
  static void handleMouseWheel(float x, float y, float notchesX, float notchesY);
  /// Scrolls by whole wheel notches (x to the right, y away from the user).
  void scrollByWheel(float notchesX, float notchesY);

  // Public: the layout loader sets them directly.
  bool m_bBounceable;
  bool m_bClippingToBounds;

  /// The elastic limits from the container's size: 0.2 of the view beyond
  /// each end.
  void updateInset();

 protected:
  /// Tells the delegate that the container moved (by an offset, a move
  /// over time, coasting or a zoom). A subclass that lays its content out by
  /// its place in the window adds to it.
  virtual void didScroll();

  void deaccelerateScrolling(float dt);
  /// Ends the coasting after a flick.
  void stopDeaccelerating();
  void performedAnimatedScroll(float dt);
  void stoppedAnimatedScroll(::engine2d::CCNode* node);
  void beforeDraw();
  void afterDraw();

  unsigned int m_uFirstVisibleIndex;
  unsigned int m_uLastVisibleIndex;
  float m_fPageHeight;
  float m_fPageWidth;
  CCScrollViewDelegate* m_pDelegate;
  CCScrollViewDirection m_eDirection;
  bool m_bDragging;
  ::engine2d::CCNode* m_pContainer;
  bool m_bTouchMoved;
  /// The container coasts after a flick.
  bool m_bDeaccelerating;
  ::engine2d::CCPoint m_fMaxInset;
  ::engine2d::CCPoint m_fMinInset;
  ::engine2d::CCPoint m_tScrollDistance;
  ::engine2d::CCPoint m_tTouchPoint;
  float m_fTouchLength;
  ::engine2d::CCArray* m_pTouches;
  ::engine2d::CCSize m_tViewSize;
  float m_fMinScale;
  float m_fMaxScale;
  ::engine2d::CCRect m_tParentScissorRect;
  bool m_bScissorRestored;
};

NS_CC_EXT_END
