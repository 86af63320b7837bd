// Touch tests, greying and highlighting by shader program, the attention
// animations on the frame clock, the tip of a held button and scrolling the
// farm to a cell.

#include <algorithm>
#include <string>
#include <vector>

#include "HelperTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "gamekit/GameSceneKit.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCSize;
using engine2d::CCSprite;
using helpertest::HelperSceneTest;
using TillKeep::CommUtil;

namespace {

// The anchor at (0, 0) makes the position the lower left corner. The uniform scale makes the width
// equal to side, so square(10, 10, 20) covers 10..30 in x in its parent's space.
CCSprite* square(float x, float y, float side) {
  CCSprite* sprite = CCSprite::create("100020.png");
  sprite->setAnchorPoint(CCPoint(0, 0));
  sprite->setPosition(CCPoint(x, y));
  sprite->setScale(side / sprite->getContentSize().width);
  return sprite;
}

// Compares the node's program with the cached program of each key in turn. A program that matches
// none of them gives "other", and no program gives "none".
std::string programOf(engine2d::CCNode* node) {
  auto* cache = engine2d::CCShaderCache::sharedShaderCache();
  for (const char* key : {kCCShader_PositionTextureColor, "TKShaderDisableNodeRGBA",
                          "TKShaderHighlightedNodeRGBA"}) {
    if (node->getShaderProgram() == cache->programForKey(key)) return key;
  }
  return node->getShaderProgram() == nullptr ? "none" : "other";
}

// Counts how often its program is set.
class CountingSprite : public CCSprite {
 public:
  static CountingSprite* create() {
    auto* s = new CountingSprite();
    s->initWithFile("100021.png");
    s->autorelease();
    return s;
  }
  // Calls made while initWithFile runs are counted too. The tests therefore read the count after
  // create instead of expecting zero.
  void setShaderProgram(engine2d::CCGLProgram* program) override {
    ++sets;
    CCSprite::setShaderProgram(program);
  }
  int sets = 0;
};

class NodeHelpers : public HelperSceneTest {
 protected:
  // The layer goes into the running scene, so its nodes get the scene's frames and actions. The
  // early return skips that when the base setup has failed.
  void SetUp() override {
    HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    layer = engine2d::CCLayer::create();
    director->getRunningScene()->addChild(layer, 5);
  }
  void TearDown() override {
    // Cleanup also stops the actions of the layer's children, so no animation carries into the
    // next test.
    layer->removeFromParentAndCleanup(true);
    HelperSceneTest::TearDown();
  }
  engine2d::CCLayer* layer = nullptr;
};

TEST_F(NodeHelpers, TouchInsideTheBoxInTheParentsSpace) {
  CCNode* parent = CCNode::create();
  parent->setPosition(CCPoint(100, 50));
  layer->addChild(parent);
  CCSprite* sprite = square(10, 10, 20);  // (110..130, 60..80) on screen
  parent->addChild(sprite);
  EXPECT_TRUE(CommUtil::isTouchInside(sprite, touchAt(120, 70)));
  EXPECT_TRUE(CommUtil::isTouchInside(sprite, touchAt(110, 60)));  // edges count
  EXPECT_FALSE(CommUtil::isTouchInside(sprite, touchAt(20, 20)));
  EXPECT_FALSE(CommUtil::isTouchInside(sprite, nullptr));
  EXPECT_FALSE(CommUtil::isTouchInside(nullptr, touchAt(120, 70)));
  // The point lies inside the sprite's own box, but a sprite that was never added has no parent,
  // and that alone gives false.
  EXPECT_FALSE(CommUtil::isTouchInside(square(0, 0, 20), touchAt(5, 5)));  // no parent
}

TEST_F(NodeHelpers, RectTouchUsesASquareWithItsCornerAtTheIntegerHalf) {
  CCSprite* sprite = square(100, 100, 20);  // 100..120
  layer->addChild(sprite);
  // A 5 x 5 square spans touch - 2 .. touch + 3, not touch -+ 2.5: a quarter
  // point inside or outside the sprite's edges tells them apart.
  const struct {
    float x, y;
    bool hit;
  } cases[] = {
      {97.25f, 110, true},  {96.75f, 110, false}, {121.75f, 110, true}, {122.25f, 110, false},
      {110, 97.25f, true},  {110, 96.75f, false}, {110, 121.75f, true}, {110, 122.25f, false},
  };
  // Take x = 97.25: the square spans 95.25..100.25 and reaches the sprite's edge at 100. At 96.75
  // it spans 94.75..99.75 and falls short. The other edge is shown the same way: 121.75 spans
  // 119.75..124.75 and reaches 120.
  for (const auto& c : cases) {
    EXPECT_EQ(c.hit, CommUtil::isRectTouchInside(sprite, touchAt(c.x, c.y), 5, 5))
        << c.x << "," << c.y;
  }
  EXPECT_FALSE(CommUtil::isRectTouchInside(sprite, nullptr, 5, 5));
}

TEST_F(NodeHelpers, CompositeNodesAreHitOnlyOnTheirChildren) {
  // A button-like node 0..200 x 0..100 with two sprites in it.
  CCNode* button = CCNode::create();
  button->setContentSize(CCSize(200, 100));
  button->setPosition(CCPoint(100, 100));
  button->addChild(square(0, 0, 40));
  button->addChild(square(150, 50, 40));
  layer->addChild(button);
  // The children lie at 100..140 x 100..140 and 250..290 x 150..190 on screen. (200, 140) is
  // inside the button's 200 x 100 box but in neither child, so only the children count.
  EXPECT_TRUE(CommUtil::isTouchInsideRecursive(button, touchAt(110, 110)));
  EXPECT_TRUE(CommUtil::isTouchInsideRecursive(button, touchAt(270, 170)));
  EXPECT_FALSE(CommUtil::isTouchInsideRecursive(button, touchAt(200, 140)));  // between them
  EXPECT_FALSE(CommUtil::isTouchInsideRecursive(nullptr, touchAt(110, 110)));

  // One child: the node's own box, the child ignored.
  CCNode* single = CCNode::create();
  single->setContentSize(CCSize(50, 50));
  single->setPosition(CCPoint(300, 200));
  single->addChild(square(100, 100, 40));
  layer->addChild(single);
  // With one child, the node's own box 300..350 x 200..250 counts. (410, 310) lies in the child at
  // 400..440 x 300..340 and still misses.
  EXPECT_TRUE(CommUtil::isTouchInsideRecursive(single, touchAt(320, 220)));
  EXPECT_FALSE(CommUtil::isTouchInsideRecursive(single, touchAt(410, 310)));
  // A sprite without children: its own box.
  CCSprite* lone = square(0, 250, 30);
  layer->addChild(lone);
  EXPECT_TRUE(CommUtil::isTouchInsideRecursive(lone, touchAt(10, 260)));
}

TEST_F(NodeHelpers, GreyingAndHighlightingSwapPrograms) {
  CCNode* parent = CCNode::create();
  auto* label = engine2d::CCLabelTTF::create("x", "Helvetica", 12);
  engine2d::CCLayer* plain = engine2d::CCLayer::create();
  CCSprite* sprite = square(0, 0, 10);
  CCSprite* grandchild = square(0, 0, 10);
  sprite->addChild(grandchild);
  parent->addChild(label);
  parent->addChild(plain);
  parent->addChild(sprite);
  const std::string plainBefore = programOf(plain);
  // Only the direct children that are a sprite or a label get the grey program. The plain layer
  // keeps its program, and the grandchild keeps the normal one.
  CommUtil::disableSprites(parent);
  EXPECT_EQ("TKShaderDisableNodeRGBA", programOf(label));
  EXPECT_EQ("TKShaderDisableNodeRGBA", programOf(sprite));
  EXPECT_EQ(plainBefore, programOf(plain));
  EXPECT_EQ(kCCShader_PositionTextureColor, programOf(grandchild));
  CommUtil::enableSprites(parent);
  EXPECT_EQ(kCCShader_PositionTextureColor, programOf(label));
  EXPECT_EQ(kCCShader_PositionTextureColor, programOf(sprite));

  CommUtil::highlightedSprite(sprite);
  EXPECT_EQ("TKShaderHighlightedNodeRGBA", programOf(sprite));
  // The flag decides whether the new sprite starts grey.
  EXPECT_EQ("TKShaderDisableNodeRGBA", programOf(CommUtil::imageToSprite("100022.png", true)));
  EXPECT_EQ(kCCShader_PositionTextureColor,
            programOf(CommUtil::imageToSprite("100022.png", false)));
  // Null nodes are passed only to check that these calls return without effect.
  CommUtil::enableSprite(nullptr);
  CommUtil::disableSprite(nullptr);
  CommUtil::highlightedSprite(nullptr);

  CountingSprite* counting = CountingSprite::create();
  const int before = counting->sets;
  CommUtil::enableSprite(counting);  // has the normal program already
  EXPECT_EQ(before, counting->sets);
  // The disable and enable calls that follow each change the program once, so the count grows by
  // two. The first enable above found the normal program already set and set nothing.
  CommUtil::disableSprite(counting);
  CommUtil::enableSprite(counting);
  EXPECT_EQ(before + 2, counting->sets);
}

TEST_F(NodeHelpers, ScalePulseOnceEndsAtTheStartScale) {
  CCSprite* button = square(0, 0, 40);
  layer->addChild(button);
  button->runAction(engine2d::CCMoveBy::create(10, CCPoint(100, 0)));
  // The move started just before is stopped: afterwards only the pulse runs on the button.
  CommUtil::playScaleBtnAni(button, false, 0.8f, 1.5f, 0.5f);
  EXPECT_EQ(1u, director->getActionManager()->numberOfRunningActionsInTarget(button));
  frames(30);  // 0.5 s: at the peak
  EXPECT_NEAR(1.2f, button->getScale(), 0.02f);
  // With frames(30) taken as 0.5 s, 61 frames pass the pulse's end. The scale is back at 0.8 and
  // no action is left.
  frames(31);
  EXPECT_NEAR(0.8f, button->getScale(), 1e-4f);
  EXPECT_EQ(0u, director->getActionManager()->numberOfRunningActionsInTarget(button));

  // With the repeat flag the pulse never finishes, so one action is still running after 120
  // frames. A null target is ignored.
  CommUtil::playScaleBtnAni(button, true, 1.0f, 2.0f, 0.25f);
  frames(120);
  EXPECT_EQ(1u, director->getActionManager()->numberOfRunningActionsInTarget(button));
  CommUtil::playScaleBtnAni(nullptr, true, 1, 2, 1);
}

TEST_F(NodeHelpers, TwinklePulsesAndBlinksForever) {
  CCSprite* sprite = square(0, 0, 40);
  sprite->setColor(engine2d::ccc3(10, 20, 30));
  layer->addChild(sprite);
  // The sprite is set to white first, then gets two endless actions, one for scale and one for
  // tint. After about 0.5 s it is scaled up and grey, and after another 0.5 s it is back to its
  // start.
  CommUtil::twinkSprite(sprite, 0.5f, 1.2f);
  EXPECT_EQ(2u, director->getActionManager()->numberOfRunningActionsInTarget(sprite));
  EXPECT_EQ(255, sprite->getColor().r);  // white to start with
  frames(30);  // about 0.5 s: scaled up and tinted grey
  EXPECT_NEAR(1.2f, sprite->getScale(), 0.02f);
  EXPECT_NEAR(200, sprite->getColor().r, 3);
  frames(30);
  EXPECT_NEAR(1.0f, sprite->getScale(), 0.02f);
  EXPECT_NEAR(255, sprite->getColor().r, 3);
  frames(600);
  EXPECT_EQ(2u, director->getActionManager()->numberOfRunningActionsInTarget(sprite));

  CCNode* plain = CCNode::create();
  layer->addChild(plain);
  // A node that is not a sprite gets one action only.
  CommUtil::twinkSprite(plain, 0.5f, 1.2f);
  EXPECT_EQ(1u, director->getActionManager()->numberOfRunningActionsInTarget(plain));
}

TEST_F(NodeHelpers, ArrowsBounceUnderTheirTag) {
  CommUtil::addArrow(77, CCPoint(40, 50), layer);
  CCNode* arrow = layer->getChildByTag(77);
  ASSERT_NE(nullptr, arrow);
  EXPECT_EQ(0, arrow->getZOrder());
  EXPECT_TRUE(arrow->getPosition().equals(CCPoint(40, 50)));
  // After 22 frames the arrow is in the air, above the point it was placed at. After 200 more
  // frames it still has its single, repeating action.
  frames(22);  // in the middle of the first of two jumps: above the start
  EXPECT_GT(arrow->getPositionY(), 60.0f);
  frames(200);
  EXPECT_EQ(1u, director->getActionManager()->numberOfRunningActionsInTarget(arrow));
  // Removing an arrow goes by tag. A tag with no child does nothing, and the arrow under 77 stays.
  CommUtil::removeArrow(78, layer);  // not there: nothing
  EXPECT_NE(nullptr, layer->getChildByTag(77));
  CommUtil::removeArrow(77, layer);
  EXPECT_EQ(nullptr, layer->getChildByTag(77));
}

TEST_F(NodeHelpers, RecursiveStopReachesEveryDescendant) {
  CCNode* top = CCNode::create();
  CCNode* child = CCNode::create();
  CCNode* grandchild = CCNode::create();
  child->addChild(grandchild);
  top->addChild(child);
  layer->addChild(top);
  for (CCNode* n : {top, child, grandchild}) {
    n->runAction(engine2d::CCMoveBy::create(5, CCPoint(10, 0)));
  }
  // Every level is stopped, the grandchild included, and a null node is ignored.
  CommUtil::recStopAction(top);
  for (CCNode* n : {top, child, grandchild}) {
    EXPECT_EQ(0u, director->getActionManager()->numberOfRunningActionsInTarget(n));
  }
  CommUtil::recStopAction(nullptr);
}

TEST_F(NodeHelpers, TipFollowsTheHeldButtonsEvents) {
  auto* button = engine2d::extension::CCControlButton::create();
  button->setPosition(CCPoint(150, 40));
  engine2d::CCLayer* tip = engine2d::CCLayer::create();
  tip->setPosition(CCPoint(0, 90));
  tip->setVisible(false);
  const struct {
    unsigned int event;
    bool visible;
  } steps[] = {
      {1, true},     // touch down: shown at the button's x
      {16, false},   // drag exit
      {8, true},     // drag enter
      {64, true},    // touch up outside: left as it was
      {128, true},   // cancel: left as it was
      {2, true},     // drag inside: nothing
      {32, false},   // touch up inside
      {256, false},  // value changed: nothing
  };
  // Visibility carries over from step to step, so each step's expected value follows from the step
  // before it.
  for (const auto& step : steps) {
    CommUtil::addTip(button, tip, step.event);
    EXPECT_EQ(step.visible, tip->isVisible()) << step.event;
  }
  // Only x follows the button. The tip keeps the y it was given.
  EXPECT_FLOAT_EQ(150, tip->getPositionX());
  EXPECT_FLOAT_EQ(90, tip->getPositionY());
}

TEST_F(NodeHelpers, ScrollToACellCentresItAtTheCurrentZoom) {
  // Sets up the viewport's map and zoom 2, which the expected values below are computed from.
  gamekit::setViewportMap(CCSize(4000, 2000), 2.0f);
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  stage->setPosition(CCPoint(-100, -50));
  // The stage is drawn at the zoom: the window centre (240, 160) is stage
  // point (170, 105); cell (3, 4) is at gridToOpengl(3, 4).
  const CCPoint cell = TillKeep::TKMap::gridToOpengl(3, 4);
  // This is the stage offset that brings the cell to the window centre: the current position plus
  // the cell's distance from the centre's stage point, scaled by the zoom.
  const CCPoint expected = CCPoint(-100, -50) + (CCPoint(170, 105) - cell) * 2.0f;
  const CCPoint moved = TillKeep::UIUtil::moveToCenterPostion(cell);
  EXPECT_FLOAT_EQ(expected.x, moved.x);
  EXPECT_FLOAT_EQ(expected.y, moved.y);
  // The scroll moves the stage there over 0.75 s, kept inside the world
  // (7971 x 4412 at zoom 2 in the 480 x 320 window).
  CommUtil::isoScrollToPos(3, 4, 0.75f);
  // Each axis is clamped between the window size minus the zoomed world size and 0, so no area
  // outside the world is shown.
  const CCPoint clamped(std::min(0.0f, std::max(480 - 7971 * 2.0f, expected.x)),
                        std::min(0.0f, std::max(320 - 4412 * 2.0f, expected.y)));
  EXPECT_NE(nullptr, stage->getActionByTag(TillKeep::TKViewport::kScrollActionTag));
  frames(30);  // half-way
  // Half-way through the scroll the stage has not yet reached its target.
  EXPECT_NE(clamped.x, stage->getPositionX());
  frames(30);
  EXPECT_NEAR(clamped.x, stage->getPositionX(), 1e-3);
  EXPECT_NEAR(clamped.y, stage->getPositionY(), 1e-3);
}

}  // namespace
