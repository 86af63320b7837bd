// The scroll view driven through the GL view's touches: move threshold,
// direction, pinch, inertia, bounce, relocation and scissor clipping.

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>

#include "extensions/controls/ControlTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace engine2d::extension;
using testkit::RGBA;

namespace {

// Exposes what the tests look at.
class ProbeScrollView : public CCScrollView {
 public:
  static ProbeScrollView* create(const CCSize& viewSize, const CCSize& contentSize) {
    ProbeScrollView* v = new ProbeScrollView();
    v->initWithViewSize(viewSize, nullptr);
    v->setContentSize(contentSize);
    v->autorelease();
    return v;
  }
  unsigned int held() { return m_pTouches->count(); }
  void allowZoom(float minScale, float maxScale) {
    m_fMinScale = minScale;
    m_fMaxScale = maxScale;
  }
  CCPoint touchPoint() { return m_tTouchPoint; }
};

class Recorder : public CCScrollViewDelegate {
 public:
  void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
  void scrollViewDidZoom(CCScrollView*) override { ++zooms; }
  int scrolls = 0;
  int zooms = 0;
};

class ScrollViewTest : public controltest::SceneFixture {
 protected:
  // A 200 x 100 window at (100, 100) onto a container of `content`.
  ProbeScrollView* addView(const CCSize& content,
                           CCScrollViewDirection direction = kCCScrollViewDirectionBoth) {
    ProbeScrollView* v = ProbeScrollView::create(CCSize(200, 100), content);
    v->setPosition(CCPoint(100, 100));
    v->setDirection(direction);
    scene->addChild(v);
    return v;
  }
  static float y(CCScrollView* v) { return v->getContentOffset().y; }
  static float x(CCScrollView* v) { return v->getContentOffset().x; }
};

TEST_F(ScrollViewTest, InitDefaults) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  EXPECT_TRUE(v->m_bBounceable);
  EXPECT_TRUE(v->m_bClippingToBounds);
  EXPECT_EQ(v->getDirection(), kCCScrollViewDirectionBoth);
  EXPECT_FLOAT_EQ(v->getZoomScale(), 1);
  EXPECT_TRUE(v->getContentSize().equals(CCSize(400, 300)));
  EXPECT_TRUE(v->minContainerOffset().equals(CCPoint(-200, -200)));
  EXPECT_TRUE(v->getViewRect().equals(CCRect(100, 100, 200, 100)));
  // Other children go into the container.
  CCNode* child = CCNode::create();
  v->addChild(child);
  EXPECT_EQ(child->getParent(), v->getContainer());
}

TEST_F(ScrollViewTest, AMoveBelowTheThresholdNeitherScrollsNorMovesTheTouchPoint) {
  // DPI 160 at scale 1: 0.04375 inch is 7 points.
  ProbeScrollView* v = addView(CCSize(400, 300));
  touchBegin(150, 150);
  touchMove(156, 150);
  EXPECT_FALSE(v->isTouchMoved());
  EXPECT_TRUE(v->getContentOffset().equals(CCPointZero));
  EXPECT_NEAR(v->touchPoint().x, 50, 0.3);  // where the touch began
  EXPECT_NEAR(v->touchPoint().y, 50, 0.3);
  touchMove(158, 150);  // 8 points: past the threshold, counted as zero
  EXPECT_TRUE(v->isTouchMoved());
  EXPECT_TRUE(v->getContentOffset().equals(CCPointZero));
  touchMove(168, 145);
  EXPECT_NEAR(x(v), 10, 0.1);
  EXPECT_NEAR(y(v), -5, 0.1);
  touchCancel(168, 145);
}

TEST_F(ScrollViewTest, TheThresholdScalesWithTheScreensDensity) {
  CCDevice::setDPI(320);  // 14 points
  ProbeScrollView* v = addView(CCSize(400, 300));
  touchBegin(150, 150);
  touchMove(163, 150);
  EXPECT_FALSE(v->isTouchMoved());
  touchMove(165, 150);
  EXPECT_TRUE(v->isTouchMoved());
  touchCancel(165, 150);
  CCDevice::setDPI(160);
}

TEST_F(ScrollViewTest, AVerticalViewIgnoresSidewaysMotion) {
  ProbeScrollView* v = addView(CCSize(200, 500), kCCScrollViewDirectionVertical);
  v->setContentOffset(CCPoint(0, -200));
  touchBegin(150, 150);
  touchMove(190, 150);  // 40 points sideways: no vertical distance
  EXPECT_FALSE(v->isTouchMoved());
  touchMove(190, 158);
  EXPECT_TRUE(v->isTouchMoved());
  touchMove(160, 178);
  EXPECT_NEAR(x(v), 0, 0.1);
  EXPECT_NEAR(y(v), -180, 0.1);
  touchCancel(160, 178);
}

TEST_F(ScrollViewTest, MovesOutsideTheWindowDoNotScroll) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  touchBegin(150, 150);
  touchMove(160, 150);
  touchMove(400, 150);  // outside the window
  EXPECT_NEAR(x(v), 0, 0.1);
  touchCancel(400, 150);
}

TEST_F(ScrollViewTest, FingersPinchBeforeTheThresholdAndAreRefusedAfterIt) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  v->allowZoom(0.5f, 2.0f);
  Recorder rec;
  v->setDelegate(&rec);
  touchBegin(150, 150, 1);
  touchBegin(170, 150, 2);  // before the threshold: a pinch
  EXPECT_FALSE(v->isDragging());
  EXPECT_EQ(v->held(), 2u);
  touchBegin(200, 150, 3);  // a third is held but changes nothing
  EXPECT_EQ(v->held(), 3u);
  touchBegin(210, 150, 4);  // a fourth is refused
  EXPECT_EQ(v->held(), 3u);
  touchEnd(210, 150, 4);
  touchMove(300, 150, 3);  // the third finger does not zoom
  EXPECT_FLOAT_EQ(v->getZoomScale(), 1);
  touchEnd(300, 150, 3);
  // The content under the pinch's centre (160, 150) stays under it.
  const CCPoint under = v->getContainer()->convertToNodeSpace(CCPoint(160, 150));
  touchMove(190, 150, 2);  // twice as far apart: zoom 2
  EXPECT_NEAR(v->getZoomScale(), 2, 0.001);
  const CCPoint after = v->getContainer()->convertToWorldSpace(under);
  EXPECT_NEAR(after.x, 160, 0.5);
  EXPECT_NEAR(after.y, 150, 0.5);
  EXPECT_GE(rec.zooms, 1);
  touchMove(290, 150, 2);  // clamped to the maximum
  EXPECT_NEAR(v->getZoomScale(), 2, 0.001);
  touchEnd(290, 150, 2);
  touchEnd(150, 150, 1);
  EXPECT_EQ(v->held(), 0u);

  // Once a drag moves, further fingers are refused.
  touchBegin(150, 150, 1);
  touchMove(150, 160, 1);
  touchBegin(170, 150, 2);
  EXPECT_EQ(v->held(), 1u);
  EXPECT_TRUE(v->isDragging());
  touchEnd(170, 150, 2);
  touchCancel(150, 160, 1);
  EXPECT_FALSE(v->isDragging());
}

TEST_F(ScrollViewTest, InertiaSlowsByFivePercentAFrameAndStops) {
  ProbeScrollView* v = addView(CCSize(200, 3000), kCCScrollViewDirectionVertical);
  v->setContentOffset(CCPoint(0, -1500));
  touchBegin(150, 120);
  touchMove(150, 130);  // threshold (zero)
  touchMove(150, 150);  // 20 up
  touchEnd(150, 150);
  EXPECT_NEAR(y(v), -1480, 0.1);
  // A timer starts counting on the frame after it is scheduled.
  for (int i = 0; i < 3 && std::fabs(y(v) + 1480) < 0.5f; ++i) {
    pump.step();
  }
  EXPECT_NEAR(y(v), -1460, 0.1);  // 20
  pump.step();
  EXPECT_NEAR(y(v), -1441, 0.1);  // 19
  pump.step();
  EXPECT_NEAR(y(v), -1422.95, 0.1);  // 18.05
  pump.step(80);
  const float settled = y(v);
  EXPECT_NEAR(settled, -1480 + 20 * (1 - std::pow(0.95f, 59)) / 0.05f, 2.0f);
  pump.step(10);
  EXPECT_NEAR(y(v), settled, 0.1);  // it stopped; in range, nothing relocates
}

TEST_F(ScrollViewTest, ATouchThatNeverPassedTheThresholdStartsNoInertia) {
  ProbeScrollView* v = addView(CCSize(200, 300), kCCScrollViewDirectionVertical);
  v->setContentOffset(CCPoint(0, 30));  // out of range
  touchBegin(150, 150);
  touchMove(150, 153);
  touchEnd(150, 153);
  pump.step(30);
  EXPECT_NEAR(y(v), 30, 0.1);  // neither inertia nor relocation
}

TEST_F(ScrollViewTest, OvershootRelocatesAnimatedIntoRange) {
  ProbeScrollView* v = addView(CCSize(200, 300), kCCScrollViewDirectionVertical);
  Recorder rec;
  v->setDelegate(&rec);
  v->setContentOffset(CCPoint(0, -200));  // the start of the list
  touchBegin(150, 190);
  touchMove(150, 180);
  touchMove(150, 150);  // 30 down: beyond the start
  touchMove(150, 150);  // the finger stops
  touchEnd(150, 150);
  EXPECT_NEAR(y(v), -230, 0.1);
  pump.step();  // inertia of zero stops at once and relocates over 0.15 s
  pump.step(3);
  EXPECT_GT(y(v), -230);
  EXPECT_LT(y(v), -200);
  pump.step(12);
  EXPECT_NEAR(y(v), -200, 0.1);
  const int scrolls = rec.scrolls;
  pump.step(3);
  EXPECT_EQ(rec.scrolls, scrolls);  // the animated move stopped reporting
}

TEST_F(ScrollViewTest, AListShorterThanItsWindowSettlesAtTheTop) {
  ProbeScrollView* v = addView(CCSize(200, 60), kCCScrollViewDirectionVertical);
  ASSERT_FLOAT_EQ(v->minContainerOffset().y, 40);
  touchBegin(150, 150);
  touchMove(150, 140);
  touchMove(150, 130);
  touchEnd(150, 130);
  pump.step(60);
  EXPECT_NEAR(y(v), 40, 0.1);  // the top edge at the window's top
  EXPECT_NEAR(x(v), 0, 0.1);
}

// A row narrower than its window settles with its left edge at the window's
// left, whichever way it was dragged.
TEST_F(ScrollViewTest, ARowNarrowerThanItsWindowSettlesAtTheLeft) {
  for (float dx : {30.0f, -30.0f}) {
    SCOPED_TRACE(dx);
    ProbeScrollView* v = addView(CCSize(120, 100), kCCScrollViewDirectionHorizontal);
    ASSERT_FLOAT_EQ(v->minContainerOffset().x, 80);
    touchBegin(150, 150);
    touchMove(150 + dx / 3, 150);
    touchMove(150 + dx, 150);
    touchEnd(150 + dx, 150);
    pump.step(60);
    EXPECT_NEAR(x(v), 0, 0.1);
    EXPECT_NEAR(y(v), 0, 0.1);
    v->removeFromParent();
  }
}

// Setting the container it already has keeps it (it used to be freed by the
// removal of the children and then used).
TEST_F(ScrollViewTest, SettingTheSameContainerKeepsIt) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  CCNode* container = v->getContainer();
  CCNode* item = CCNode::create();
  container->addChild(item);
  pump.step();  // drains the pool: the view holds the only reference
  v->setContainer(container);
  EXPECT_EQ(v->getContainer(), container);
  EXPECT_EQ(container->getParent(), v);
  EXPECT_EQ(v->getChildrenCount(), 1u);
  EXPECT_EQ(item->getParent(), container);
  EXPECT_TRUE(container->getAnchorPoint().equals(CCPointZero));
  EXPECT_TRUE(v->getViewSize().equals(CCSize(200, 100)));
  EXPECT_TRUE(v->getContentSize().equals(CCSize(400, 300)));
  v->setContentOffset(CCPoint(-10, -20), true);
  pump.step(30);
  EXPECT_TRUE(v->getContentOffset().equals(CCPoint(-10, -20)));
}

// A second animated move replaces the first: the first neither pulls the
// container towards its own end nor stops the reports of the second.
TEST_F(ScrollViewTest, ASecondAnimatedOffsetReplacesTheFirst) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  Recorder rec;
  v->setDelegate(&rec);
  v->setContentOffsetInDuration(CCPoint(-100, -100), 0.1f);
  pump.step(2);
  v->setContentOffsetInDuration(CCPoint(-200, 0), 0.5f);
  pump.step(8);  // past the end of the first move
  int scrolls = rec.scrolls;
  pump.step(3);
  EXPECT_EQ(rec.scrolls, scrolls + 3) << "the second move still reports every frame";
  EXPECT_LT(x(v), 0);
  EXPECT_GT(x(v), -200);
  pump.step(30);
  EXPECT_TRUE(v->getContentOffset().equals(CCPoint(-200, 0)));
  scrolls = rec.scrolls;
  pump.step(3);
  EXPECT_EQ(rec.scrolls, scrolls);
}

TEST_F(ScrollViewTest, WithoutBouncingOffsetsAreClamped) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  v->m_bBounceable = false;
  v->setContentOffset(CCPoint(50, 50));
  EXPECT_TRUE(v->getContentOffset().equals(CCPointZero));
  v->setContentOffset(CCPoint(-900, -900));
  EXPECT_TRUE(v->getContentOffset().equals(CCPoint(-200, -200)));
}

TEST_F(ScrollViewTest, InertiaStopsAtOnceOnALimit) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  v->m_bBounceable = false;
  v->setContentOffset(CCPoint(-100, -40));
  touchBegin(150, 120);
  touchMove(150, 130);
  touchMove(150, 150);  // 20 up: -20
  touchEnd(150, 150);
  ASSERT_NEAR(y(v), -20, 0.1);
  pump.step(2);  // lands on the limit 0
  EXPECT_NEAR(y(v), 0, 0.1);
  pump.step(5);
  EXPECT_NEAR(y(v), 0, 0.1);
  EXPECT_NEAR(x(v), -100, 0.1);
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsEveryFrameUntilItArrives) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  Recorder rec;
  v->setDelegate(&rec);
  v->setContentOffset(CCPoint(-100, -100), true);
  pump.step(3);
  EXPECT_GT(rec.scrolls, 1);
  pump.step(20);
  EXPECT_TRUE(v->getContentOffset().equals(CCPoint(-100, -100)));
}

TEST_F(ScrollViewTest, TurningTouchOffForgetsTheHeldTouches) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  touchBegin(150, 150);
  touchMove(150, 170);
  v->setTouchEnabled(false);
  EXPECT_FALSE(v->isDragging());
  EXPECT_FALSE(v->isTouchMoved());
  EXPECT_EQ(v->held(), 0u);
  touchEnd(150, 170);
}

TEST_F(ScrollViewTest, ClipsToItsWindow) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  v->getContainer()->addChild(CCLayerColor::create(ccc4(0, 255, 0, 255), 400, 300));
  v->setContentOffset(CCPoint(-50, -50));
  pump.step();
  testkit::expectRegion(100, 100, 200, 100, RGBA{0, 255, 0, 255});
  testkit::expectPixel(99, 150, RGBA{0, 0, 0, 255});
  testkit::expectPixel(300, 150, RGBA{0, 0, 0, 255});
  testkit::expectPixel(150, 99, RGBA{0, 0, 0, 255});
  testkit::expectPixel(150, 200, RGBA{0, 0, 0, 255});
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(ScrollViewTest, NestedViewsClipToBothWindowsAndRestoreTheOuterScissor) {
  struct Case {
    const char* name;
    CCPoint innerAt;  // in the outer container; the outer window is 100..300 x 100..200
  };
  const Case cases[] = {{"overlapping", CCPoint(150, 50)}, {"apart", CCPoint(350, 50)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProbeScrollView* outer = addView(CCSize(600, 300));
    outer->getContainer()->addChild(CCLayerColor::create(ccc4(0, 255, 0, 255), 600, 300), -1);
    ProbeScrollView* inner = ProbeScrollView::create(CCSize(200, 100), CCSize(200, 100));
    inner->getContainer()->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), 200, 100));
    inner->setPosition(k.innerAt);
    outer->addChild(inner);
    // Drawn after the inner view: a blue strip wider than the outer window.
    CCLayerColor* strip = CCLayerColor::create(ccc4(0, 0, 255, 255), 600, 20);
    strip->setPosition(CCPoint(-100, 0));
    outer->addChild(strip, 5);
    pump.step();
    if (k.innerAt.x == 150) {
      testkit::expectRegion(250, 150, 50, 50, RGBA{255, 0, 0, 255});
    }
    testkit::expectPixel(302, 170, RGBA{0, 0, 0, 255});  // beside the outer window
    testkit::expectPixel(240, 170, RGBA{0, 255, 0, 255});
    // The strip is clipped by the outer window only.
    testkit::expectRegion(100, 100, 200, 20, RGBA{0, 0, 255, 255});
    testkit::expectPixel(99, 110, RGBA{0, 0, 0, 255});
    testkit::expectPixel(300, 110, RGBA{0, 0, 0, 255});
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    outer->removeFromParent();
  }
}

TEST_F(ScrollViewTest, TheWheelScrollsTheInnermostViewUnderTheCursor) {
  ProbeScrollView* outer = addView(CCSize(200, 1000), kCCScrollViewDirectionVertical);
  outer->setContentOffset(CCPoint(0, -500));
  ProbeScrollView* inner = ProbeScrollView::create(CCSize(100, 50), CCSize(100, 400));
  inner->setDirection(kCCScrollViewDirectionVertical);
  inner->setPosition(CCPoint(0, 500));  // in the outer container: window 100..200 x 100..150
  inner->setContentOffset(CCPoint(0, -200));
  outer->addChild(inner);
  auto wheel = [this](int x, int y, float notches) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.mouseX = x;
    e.wheel.mouseY = 320 - y;
    view->handleEvent(e);
  };
  wheel(150, 120, 1);  // over the inner window
  EXPECT_NEAR(inner->getContentOffset().y, -240, 0.01);
  EXPECT_NEAR(outer->getContentOffset().y, -500, 0.01);
  wheel(250, 170, -1);  // over the outer window only
  EXPECT_NEAR(outer->getContentOffset().y, -460, 0.01);
  EXPECT_NEAR(inner->getContentOffset().y, -240, 0.01);
  // The wheel keeps a view within its range.
  wheel(250, 170, -100);
  EXPECT_NEAR(outer->getContentOffset().y, 0, 0.01);
  // A view with touch turned off takes no wheel.
  outer->setTouchEnabled(false);
  wheel(250, 170, 2);
  EXPECT_NEAR(outer->getContentOffset().y, 0, 0.01);
}

TEST_F(ScrollViewTest, AnInvisibleViewTakesNoTouches) {
  ProbeScrollView* v = addView(CCSize(400, 300));
  v->setVisible(false);
  touchBegin(150, 150);
  EXPECT_EQ(v->held(), 0u);
  touchEnd(150, 150);
}

}  // namespace
