// Progress actions and the point array.

#include "MiscTestSupport.h"
#include "actions/CCActionCatmullRom.h"
#include "actions/CCActionProgressTimer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCProgressTimer.h"

using namespace engine2d;

namespace {
// Steps progress-timer actions by hand and through director frames, checking the percentage each
// leaves on the timer, and checks the control-point array. ProgressTo interpolates from whatever
// the timer shows at start, except that a full timer starts again from 0. ProgressFromTo has a
// reverse that swaps its ends; ProgressTo has none. The point array clamps its index and copies
// independently.
class ProgressActionTest : public misc_test::MiscGLTest {};
}  // namespace

TEST_F(ProgressActionTest, ProgressToRunsFromTheCurrentValueAndRestartsWhenFull) {
  CCProgressTimer* t = CCProgressTimer::create(misc_test::whiteSprite(10, 10));
  t->setPercentage(20);
  CCProgressTo* to = CCProgressTo::create(1, 60);
  to->startWithTarget(t);
  // Starting from 20 toward 60, half time gives 20 + 0.5 × 40 = 40.
  to->update(0.5f);
  EXPECT_FLOAT_EQ(40, t->getPercentage());
  to->update(1);
  EXPECT_FLOAT_EQ(60, t->getPercentage());
  EXPECT_EQ(nullptr, to->reverse());

  t->setPercentage(100);
  CCProgressTo* again = CCProgressTo::create(1, 100);
  again->startWithTarget(t);
  // A timer already at 100 that heads for 100 restarts at 0, so a quarter of the way reads 25.
  again->update(0);
  EXPECT_FLOAT_EQ(0, t->getPercentage());
  again->update(0.25f);
  EXPECT_FLOAT_EQ(25, t->getPercentage());

  // The copy keeps the target 60 and the 1 s duration, and started on the same timer it ends at
  // 60.
  CCProgressTo* copy = static_cast<CCProgressTo*>(to->copy());
  copy->startWithTarget(t);
  copy->update(1);
  EXPECT_FLOAT_EQ(60, t->getPercentage());
  EXPECT_FLOAT_EQ(1, copy->getDuration());
  copy->release();
}

TEST_F(ProgressActionTest, ProgressFromToAndItsReverse) {
  CCProgressTimer* t = CCProgressTimer::create(misc_test::whiteSprite(10, 10));
  CCProgressFromTo* a = CCProgressFromTo::create(2, 20, 80);
  // The reverse of 20 → 80 over 2 s runs 80 → 20 over the same 2 s.
  CCActionInterval* back = a->reverse();
  ASSERT_NE(nullptr, back);
  EXPECT_FLOAT_EQ(2, back->getDuration());
  back->startWithTarget(t);
  back->update(0);
  EXPECT_FLOAT_EQ(80, t->getPercentage());
  back->update(1);
  EXPECT_FLOAT_EQ(20, t->getPercentage());
  // Run by the action manager over frames.
  CCScene* scene = CCScene::create();
  scene->addChild(t);
  director->runWithScene(scene);
  pump.step();
  t->runAction(CCProgressFromTo::create(1, 0, 100));
  // After the first frame starts the scene, 31 frames of 1/60 s bring the 1 s action about
  // halfway, within 2 percent. 40 more frames pass its end, which lands exactly on 100.
  pump.step(31, 1.0 / 60.0);
  EXPECT_NEAR(50, t->getPercentage(), 2);
  pump.step(40, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(100, t->getPercentage());
}

TEST(PointArray, ClampsTheIndexAndCopiesIndependently) {
  CCPointArray* a = CCPointArray::create(4);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(0u, a->count());
  EXPECT_FLOAT_EQ(0, a->getControlPointAtIndex(3).x);  // empty: no underflow
  a->addControlPoint(CCPoint(1, 2));
  a->addControlPoint(CCPoint(3, 4));
  a->addControlPoint(CCPoint(5, 6));
  EXPECT_FLOAT_EQ(1, a->getControlPointAtIndex(0).x);
  // Index 7 is past the last of three points and clamps to it, (5, 6).
  EXPECT_FLOAT_EQ(6, a->getControlPointAtIndex(7).y);
  CCPointArray* b = static_cast<CCPointArray*>(a->copy());
  b->addControlPoint(CCPoint(7, 8));
  // Adding to the copy leaves the original at three points.
  EXPECT_EQ(3u, a->count());
  EXPECT_EQ(4u, b->count());
  auto* points = new std::vector<CCPoint*>{new CCPoint(9, 9)};
  // Setting a new vector replaces the points wholesale, so one point remains.
  b->setControlPoints(points);
  EXPECT_EQ(1u, b->count());
  EXPECT_FLOAT_EQ(9, b->getControlPointAtIndex(0).x);
  b->release();
}
