// The constant-speed curve move and the fades over whole node trees.
#include <gtest/gtest.h>

#include <cmath>

#include "Ext/TKFadeIn.h"
#include "Ext/TKFadeOut.h"
#include "Ext/TKUniformBezierBy.h"
#include "UiTestEnv.h"

namespace {

using namespace engine2d;
using TillKeep::TKFadeIn;
using TillKeep::TKFadeOut;
using TillKeep::TKUniformBezierBy;

// Builds a curve config whose points are offsets from the node's start position, as the By-moves
// treat them.
ccBezierConfig config(CCPoint c1, CCPoint c2, CCPoint end) {
  ccBezierConfig c;
  c.controlPoint_1 = c1;
  c.controlPoint_2 = c2;
  c.endPosition = end;
  return c;
}

// These actions need no GL view, only an autorelease pool so the create() results are freed at the
// end of each test.
class CurveMove : public ::testing::Test {
 protected:
  void SetUp() override { CCPoolManager::sharedPoolManager()->push(); }
  void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(CurveMove, StartsAtTheNodeAndEndsAtStartPlusEnd) {
  CCNode* node = CCNode::create();
  node->setPosition(CCPoint(10, 20));
  TKUniformBezierBy* move =
      TKUniformBezierBy::create(2.0f, config(CCPoint(20, 80), CCPoint(60, -40), CCPoint(100, 50)));
  move->startWithTarget(node);
  // At time 0 the node stays at its start. At time 1 it sits at start plus endPosition: (10, 20) +
  // (100, 50) = (110, 70).
  move->update(0);
  EXPECT_NEAR(node->getPosition().x, 10, 1e-3);
  EXPECT_NEAR(node->getPosition().y, 20, 1e-3);
  move->update(1);
  EXPECT_NEAR(node->getPosition().x, 110, 1e-2);
  EXPECT_NEAR(node->getPosition().y, 70, 1e-2);
}

TEST_F(CurveMove, EqualTimesCoverEqualLengthsOnABunchedCurve) {
  // A straight path whose control points crowd the start: the plain curve
  // move crawls at first, this one keeps its speed.
  const ccBezierConfig bunched = config(CCPoint(5, 0), CCPoint(10, 0), CCPoint(300, 0));
  CCNode* node = CCNode::create();
  TKUniformBezierBy* move = TKUniformBezierBy::create(1.0f, bunched);
  move->startWithTarget(node);
  // All control points lie on the segment to the end, so the arc length equals the straight
  // distance of 300.
  EXPECT_NEAR(move->getLength(), 300.0, 0.5);
  // At uniform speed each tenth of the time covers 30 of the 300 units, so at step k the node is
  // near x = 30k.
  for (int k = 0; k <= 10; ++k) {
    move->update(k / 10.0f);
    EXPECT_NEAR(node->getPosition().x, 30.0f * k, 3.0f) << k;  // within the 0.01 tolerance
  }
  // The engine's CCBezierBy on the same curve lags behind: at half time it has covered less than
  // 60 of the 300 units, which shows the two moves differ.
  CCNode* plainNode = CCNode::create();
  CCBezierBy* plain = CCBezierBy::create(1.0f, bunched);
  plain->startWithTarget(plainNode);
  plain->update(0.5f);
  EXPECT_LT(plainNode->getPosition().x, 60.0f);
}

TEST_F(CurveMove, EvenlySpacedStraightCurveMovesLinearly) {
  CCNode* node = CCNode::create();
  TKUniformBezierBy* move =
      TKUniformBezierBy::create(1.0f, config(CCPoint(30, 40), CCPoint(60, 80), CCPoint(90, 120)));
  move->startWithTarget(node);
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
    move->update(t);
    EXPECT_NEAR(node->getPosition().x, 90 * t, 0.5f) << t;
    EXPECT_NEAR(node->getPosition().y, 120 * t, 0.5f) << t;
  }
}

TEST_F(CurveMove, LengthBySimpsonsRule) {
  TKUniformBezierBy* move =
      TKUniformBezierBy::create(1.0f, config(CCPoint(20, 80), CCPoint(60, -40), CCPoint(100, 50)));
  EXPECT_EQ(move->beze_length(0.005), 0.0);  // n = 0
  // 0.013: n = 1, made even: 2 intervals of 0.0065.
  auto speed = [&](double s) { return std::hypot(move->beze_speed_x(s), move->beze_speed_y(s)); };
  // The expected value is Simpson's rule with two intervals, built from the same speed function,
  // so the length routine is checked term by term.
  const double h = 0.0065;
  EXPECT_NEAR(move->beze_length(0.013), h / 3 * (speed(0) + 4 * speed(h) + speed(2 * h)), 1e-12);
  // The derivative at 0 is 3 P1, at 1 it is 3 (P3 - P2).
  EXPECT_NEAR(move->beze_speed_x(0), 60, 1e-9);
  EXPECT_NEAR(move->beze_speed_y(0), 240, 1e-9);
  // P3 − P2 = (100, 50) − (60, −40) = (40, 90), and three times that gives (120, 270).
  EXPECT_NEAR(move->beze_speed_x(1), 120, 1e-9);
  EXPECT_NEAR(move->beze_speed_y(1), 270, 1e-9);
  // beze_even is the inverse of the covered fraction.
  for (double u : {0.2, 0.5, 0.9}) {
    // Feeding the parameter from beze_even back into beze_length, then dividing by the full
    // length, should return the fraction asked for to within 1%.
    EXPECT_NEAR(move->beze_length(move->beze_even(u)) / move->getLength(), u, 0.01) << u;
  }
}

TEST_F(CurveMove, ReverseRetracesThePathAndCopyKeepsTheCurve) {
  const ccBezierConfig c = config(CCPoint(40, 90), CCPoint(120, -30), CCPoint(150, 60));
  CCNode* forwardNode = CCNode::create();
  TKUniformBezierBy* forward = TKUniformBezierBy::create(1.0f, c);
  // Running the forward move to the end leaves forwardNode at (150, 60), where the reverse starts.
  forward->startWithTarget(forwardNode);
  forward->update(1);
  CCNode* backNode = CCNode::create();
  backNode->setPosition(forwardNode->getPosition());
  // reverse() must return the same class with the same duration.
  auto* back = dynamic_cast<TKUniformBezierBy*>(forward->reverse());
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getDuration(), 1.0f);
  back->startWithTarget(backNode);
  for (float t : {0.0f, 0.3f, 0.6f, 1.0f}) {
    back->update(t);
    // Comparing the reverse at t with the forward move at 1 − t checks, point by point, that the
    // reverse follows the same curve backwards to within 2 units.
    forward->update(1 - t);
    EXPECT_NEAR(backNode->getPosition().x, forwardNode->getPosition().x, 2.0f) << t;
    EXPECT_NEAR(backNode->getPosition().y, forwardNode->getPosition().y, 2.0f) << t;
  }
  // After the full reverse the node is back at the forward node's start, x = 0.
  EXPECT_NEAR(backNode->getPosition().x, 0, 1e-2);
  // The caller owns what copy() returns, hence the release below. The copy keeps the duration and
  // the computed length.
  auto* copy = static_cast<TKUniformBezierBy*>(forward->copy());
  EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
  EXPECT_DOUBLE_EQ(copy->getLength(), forward->getLength());
  copy->release();
}

TEST_F(CurveMove, OtherMovesOfTheSameNodeAddUp) {
  CCNode* node = CCNode::create();
  TKUniformBezierBy* move =
      TKUniformBezierBy::create(1.0f, config(CCPoint(0, 0), CCPoint(100, 0), CCPoint(100, 0)));
  // At half time the move has shifted the node; the test then moves it 40 up from outside.
  move->startWithTarget(node);
  move->update(0.5f);
  const CCPoint mid = node->getPosition();
  node->setPosition(mid + CCPoint(0, 40));  // another action moved it
  // The move applies its change relative to where the node is now, not to a stored absolute point,
  // so the outside shift survives: the end is (100, 40), not (100, 0).
  move->update(1.0f);
  EXPECT_NEAR(node->getPosition().x, 100, 1e-2);
  EXPECT_NEAR(node->getPosition().y, 40, 1e-2);
}

// Sprites need the GL view and the pool that UiTest provides.
class TreeFade : public uitest::UiTest {};

TEST_F(TreeFade, FadeInShowsTheTargetAndFadesVisibleDescendantsOnly) {
  CCSprite* root = CCSprite::create();
  root->setVisible(false);
  root->setOpacity(0);
  CCSprite* hiddenChild = CCSprite::create();
  hiddenChild->setVisible(false);
  hiddenChild->setOpacity(200);
  CCSprite* grandchild = CCSprite::create();
  grandchild->setOpacity(0);
  CCNode* plain = CCNode::create();  // no opacity of its own
  CCSprite* underPlain = CCSprite::create();
  underPlain->setOpacity(0);
  root->addChild(hiddenChild);
  hiddenChild->addChild(grandchild);
  root->addChild(plain);
  plain->addChild(underPlain);

  TKFadeIn* fade = TKFadeIn::create(1.0f);
  fade->startWithTarget(root);
  // Half of 255 gives 127. The hidden child keeps 200 and stays hidden, while its own child and
  // the sprite under a node without opacity still fade.
  fade->update(0.5f);
  EXPECT_TRUE(root->isVisible());
  EXPECT_EQ(root->getOpacity(), 127);
  EXPECT_EQ(hiddenChild->getOpacity(), 200);
  EXPECT_FALSE(hiddenChild->isVisible());
  EXPECT_EQ(grandchild->getOpacity(), 127);
  EXPECT_EQ(underPlain->getOpacity(), 127);
}

TEST_F(TreeFade, FadeOutFadesTheTreeAndKeepsTheTargetVisible) {
  CCSprite* root = CCSprite::create();
  CCLabelTTF* label = CCLabelTTF::create("x", "Helvetica", 12);
  root->addChild(label);
  TKFadeOut* fade = TKFadeOut::create(2.0f);
  fade->startWithTarget(root);
  // Hiding the target after start checks that update makes it visible again.
  root->setVisible(false);
  // A quarter of the way through, the fade-out gives 255 − 255 × 0.25 = 191.25, read as 191, for
  // both the root and its label.
  fade->update(0.25f);
  EXPECT_TRUE(root->isVisible());
  EXPECT_EQ(root->getOpacity(), 191);
  EXPECT_EQ(label->getOpacity(), 191);
  fade->update(1.0f);
  EXPECT_EQ(label->getOpacity(), 0);
}

TEST_F(TreeFade, ReversesAndCopies) {
  TKFadeIn* in = TKFadeIn::create(0.7f);
  // The reverse of a fade-in is a fade-out of the same duration, and reversing that gives a
  // fade-in again.
  auto* out = dynamic_cast<TKFadeOut*>(in->reverse());
  ASSERT_NE(out, nullptr);
  EXPECT_FLOAT_EQ(out->getDuration(), 0.7f);
  auto* back = dynamic_cast<TKFadeIn*>(out->reverse());
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getDuration(), 0.7f);
  // The copies are owned here and released at the end.
  CCObject* inCopy = in->copy();
  CCObject* outCopy = out->copy();
  EXPECT_NE(dynamic_cast<TKFadeIn*>(inCopy), nullptr);
  EXPECT_NE(dynamic_cast<TKFadeOut*>(outCopy), nullptr);
  EXPECT_FLOAT_EQ(static_cast<TKFadeOut*>(outCopy)->getDuration(), 0.7f);
  inCopy->release();
  outCopy->release();
}

class FadeOnTheClock : public uitest::SceneUiTest {};

TEST_F(FadeOnTheClock, FramesDriveTheFade) {
  CCSprite* root = CCSprite::create();
  CCSprite* child = CCSprite::create();
  root->addChild(child);
  scene->addChild(root);
  // The scene's scheduler drives the action. 15 frames at 1/60 s make 0.25 s, half of the 0.5 s
  // fade.
  root->runAction(TKFadeOut::create(0.5f));
  pump.step(15, 1.0 / 60);                   // 0.25 s
  EXPECT_NEAR(child->getOpacity(), 127, 9);  // one frame either way
  // Twenty more frames pass the end, so the fade is finished and no longer runs on the node.
  pump.step(20, 1.0 / 60);
  EXPECT_EQ(child->getOpacity(), 0);
  EXPECT_EQ(root->numberOfRunningActions(), 0u);
}

}  // namespace
