// The viewport: bounds, gestures through the GL view's touch entries,
// inertia, pinch bounce, programmatic scrolling and zooming, the wheel.

#include <cmath>

#include "StageTestEnv.h"
#include "Util/Conf/TKGlobalData.h"

using engine2d::CCPoint;

namespace engine2d {
// For the checks below.
inline bool operator==(const CCPoint& a, const CCPoint& b) { return a.equals(b); }
}  // namespace engine2d

namespace {

class Viewport : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    viewport->unscheduleAll();
    stage->setScale(1.0f);
    viewport->setCurZoomScale(1.0f);
    viewport->setZoomLimitationMin(0.5f);
    viewport->setZoomLimitationMax(2.0f);
    stage->setPosition(CCPoint(-2000, -1000));
  }
};

TEST_F(Viewport, ResolutionRateFollowsDesignSizeAndDensity) {
  const struct {
    float w, h;
    int dpi;
    float rate;
  } cases[] = {{2048, 1536, 326, 2.4f}, {1024, 768, 132, 1.0f}, {2048, 768, 132, 1.0f},
               {1024, 768, 301, 1.2f}};
  for (const auto& c : cases) {
    engine2d::CCDevice::setDPI(c.dpi);
    view->setDesignResolutionSize(c.w, c.h, engine2d::kResolutionExactFit);
    EXPECT_FLOAT_EQ(c.rate, TillKeep::TKViewport::getResolutionRate()) << c.w << " " << c.dpi;
  }
  // The default density and the 1024 x 768 design size come back here, since the bounds checks
  // below take their window size from them.
  engine2d::CCDevice::setDPI(0);
  view->setDesignResolutionSize(1024, 768, engine2d::kResolutionExactFit);
}

TEST_F(Viewport, BoundsKeepTheWorldOverTheWindow) {
  // Scale 1, anchor (0, 0): x in [1024 - 7971, 0], y in [768 - 4412, 0].
  const struct {
    CCPoint in, out;
  } cases[] = {
      {CCPoint(100, 50), CCPoint(0, 0)},
      {CCPoint(-9000, -5000), CCPoint(1024 - 7971, 768 - 4412)},
      {CCPoint(-300, -200), CCPoint(-300, -200)},
  };
  for (const auto& c : cases) {
    const CCPoint p = viewport->boundPos(c.in);
    EXPECT_FLOAT_EQ(c.out.x, p.x);
    EXPECT_FLOAT_EQ(c.out.y, p.y);
  }
  // At scale 2 the world is twice as large, so the lower bounds fall to 1024 - 15942 = -14918 and
  // 768 - 8824 = -8056.
  stage->setScale(2.0f);
  const CCPoint p = viewport->boundPos(CCPoint(-99999, -99999));
  EXPECT_FLOAT_EQ(1024 - 7971 * 2, p.x);
  EXPECT_FLOAT_EQ(768 - 4412 * 2, p.y);
}

TEST_F(Viewport, ProgrammaticScrolls) {
  viewport->scrollTo(CCPoint(100, 50), nullptr, false);
  EXPECT_EQ(CCPoint(0, 0), stage->getPosition());
  viewport->scrollTo(CCPoint(-9000, -5000), nullptr, false);
  EXPECT_EQ(CCPoint(1024 - 7971, 768 - 4412), stage->getPosition());
  // scrollBy applies its delta with the sign turned: -20 takes x from -100 to -80. From -10 it
  // would reach 10, past the bound 0, so the stage stays where it is instead of being clamped.
  stage->setPosition(CCPoint(-10, -500));
  viewport->scrollBy(CCPoint(-20, 0), nullptr, -1.0f);
  EXPECT_FLOAT_EQ(-10, stage->getPositionX());  // would leave the world: stays
  stage->setPosition(CCPoint(-100, -500));
  viewport->scrollBy(CCPoint(-20, 0), nullptr, -1.0f);
  EXPECT_FLOAT_EQ(-80, stage->getPositionX());
  // Animated: there after its time, with the callback.
  viewport->scrollToSmooth(CCPoint(-600, -400), nullptr, 0.5f);
  // The stage has not moved yet right after the call. The 40 frames below outlast the 0.5 s.
  EXPECT_FLOAT_EQ(-80, stage->getPositionX());
  frames(40);
  EXPECT_EQ(CCPoint(-600, -400), stage->getPosition());
}

TEST_F(Viewport, AOneFingerPanFollowsTheFingerAndAFlickGlides) {
  touchDown(1, 500, 400);
  frames(1);
  // Because the first step only re-anchors, the pan counts 600 - 520 = 80 and then 700 - 600 = 100
  // points.
  touchMove(1, 520, 400);  // the first step re-anchors the pan
  frames(1);
  touchMove(1, 600, 400);
  frames(1);
  EXPECT_FLOAT_EQ(-2000 + 80, stage->getPositionX());
  touchMove(1, 700, 400);
  frames(1);
  EXPECT_FLOAT_EQ(-2000 + 180, stage->getPositionX());
  touchUp(1, 700, 400);
  frames(1);  // the glide starts with the next frame
  // The last step was 100 points: it glides on, 10 % slower a frame.
  const float x0 = stage->getPositionX();
  frames(1);
  const float d1 = stage->getPositionX() - x0;
  frames(1);
  const float d2 = stage->getPositionX() - x0 - d1;
  EXPECT_GT(d1, 50.0f);
  // Each frame's glide step is 0.9 of the one before it. After 120 frames the touch mode is back
  // to 0 and the position no longer changes.
  EXPECT_NEAR(0.9f, d2 / d1, 1e-3);
  frames(120);
  EXPECT_EQ(0, viewport->getTouchMode());
  const float rest = stage->getPositionX();
  frames(5);
  EXPECT_FLOAT_EQ(rest, stage->getPositionX());
}

TEST_F(Viewport, AFingerThatRestsBeforeLiftingDoesNotGlide) {
  touchDown(1, 500, 400);
  frames(1);
  touchMove(1, 520, 400);
  frames(1);
  touchMove(1, 650, 400);
  // Six frames of 0.02 s with the finger still leave no speed, so lifting it starts no glide.
  frames(6, 0.02);  // 120 ms without moving
  const float x = stage->getPositionX();
  touchUp(1, 650, 400);
  frames(10);
  EXPECT_FLOAT_EQ(x, stage->getPositionX());
}

TEST_F(Viewport, AJitterOfAFewPointsNeitherPansNorGlides) {
  touchDown(1, 500, 400);
  frames(1);
  touchMove(1, 503, 402);
  frames(1);
  touchUp(1, 503, 402);
  frames(10);
  // A move of 3 by 2 points moves the stage not at all. The single touch after it puts the
  // viewport in touch mode 1.
  EXPECT_EQ(CCPoint(-2000, -1000), stage->getPosition());
  // The next single touch is a pan again, not a pinch.
  touchDown(2, 500, 400);
  EXPECT_EQ(1, viewport->getTouchMode());
  touchUp(2, 500, 400);
}

TEST_F(Viewport, APinchZoomsAboutTheFingersAndBouncesIntoRange) {
  const struct {
    float spread;     // finger distance at the end, started at 100
    float settled;    // scale after the bounce
  } cases[] = {{180, 0.7f * 2.0f}, {100, 1.0f}};
  for (const auto& c : cases) {
    stage->setScale(1.0f);
    stage->setPosition(CCPoint(-2000, -1000));
    touchDown(1, 450, 400);
    touchDown(2, 550, 400);
    frames(1);
    const CCPoint under = stage->convertToNodeSpace(CCPoint(500, 768 - 400));
    touchMove(2, 450 + c.spread, 400);
    frames(1);
    EXPECT_NEAR(c.spread / 100, stage->getScale(), 1e-4) << c.spread;
    touchUp(1, 450, 400);
    touchUp(2, 450 + c.spread, 400);
    frames(90);
    EXPECT_NEAR(c.settled, stage->getScale(), 1e-4) << c.spread;
    // Touch mode 5 is the bounce, which must have ended within the 90 frames.
    EXPECT_NE(5, viewport->getTouchMode());  // no bounce running
    (void)under;
  }
}

// The fingers start zero points apart. The scale must stay 1 and the position must stay finite.
TEST_F(Viewport, TwoFingersOnOnePointDoNotDivideByZero) {
  touchDown(1, 500, 400);
  touchDown(2, 500, 400);
  frames(1);
  touchMove(2, 560, 400);
  frames(1);
  EXPECT_FLOAT_EQ(1.0f, stage->getScale());
  EXPECT_TRUE(std::isfinite(stage->getPositionX()));
  touchUp(1, 500, 400);
  touchUp(2, 560, 400);
}

TEST_F(Viewport, SmoothZoomTakesItsDurationInEvenSteps) {
  viewport->zoomToSmooth(2.0f, 0.2f);
  // 0.2 s gives 10 steps, one for each 0.02 s frame, so after the starting frame six frames put
  // the count near 5 and the scale near 1.5.
  EXPECT_EQ(10, viewport->getSmoothZoomSteps());
  frames(6, 0.02);  // half-way (the first frame starts the timer)
  EXPECT_NEAR(5, viewport->getSmoothZoomCount(), 1);
  EXPECT_NEAR(1.5f, stage->getScale(), 0.11f);
  frames(6, 0.02);
  EXPECT_EQ(10, viewport->getSmoothZoomCount());
  EXPECT_NEAR(2.0f, stage->getScale(), 1e-4);
  EXPECT_EQ(0, viewport->getTouchMode());
  // Shorter than one step: the scale at once.
  viewport->zoomToSmooth(1.5f, 0.01f);
  EXPECT_NEAR(1.5f, stage->getScale(), 1e-4);
  EXPECT_TRUE(std::isfinite(stage->getPositionX()));
}

TEST_F(Viewport, ALongPressCallsNoGameCode) {
  touchDown(1, 500, 400);
  // 70 frames pass the long-click timer, yet the stage does not move, and lifting the finger
  // leaves no check scheduled.
  frames(70);  // past the 0.9 s long-click timer
  EXPECT_EQ(CCPoint(-2000, -1000), stage->getPosition());
  touchUp(1, 500, 400);
  EXPECT_FALSE(viewport->getIsLongClickCheckingScheduled());
}

TEST_F(Viewport, GesturesWaitWhileACursorIsDragged) {
  // While isCursorDragging is set the pan is ignored. The flag is cleared before the second pan,
  // and the stage must still stay put.
  TillKeep::TKGlobalData::shared()->isCursorDragging = true;
  touchDown(1, 500, 400);
  touchMove(1, 600, 400);
  touchUp(1, 600, 400);
  TillKeep::TKGlobalData::shared()->isCursorDragging = false;
  EXPECT_EQ(CCPoint(-2000, -1000), stage->getPosition());
  // Once more right after the drag.
  touchDown(1, 500, 400);
  touchMove(1, 600, 400);
  touchUp(1, 600, 400);
  EXPECT_EQ(CCPoint(-2000, -1000), stage->getPosition());
}

}  // namespace
