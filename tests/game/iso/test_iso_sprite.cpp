// The iso sprite: class-name kind tests, the display rectangle kept in step
// with the position, and culling against the stage's viewport.

#include <gtest/gtest.h>

#include "IsoTestEnv.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoSprite.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;
using TillKeep::TKIsoSprite;

namespace {

// Counts `draw` calls, so the culling test can tell whether `visit` actually drew the sprite.
class Sprite : public TKIsoSprite {
 public:
  static Sprite* create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
  }
  void draw() override { ++draws; }
  int draws = 0;
};

// Compares all four rectangle fields with float tolerance.
void expectRect(const CCRect& want, const CCRect& got) {
  EXPECT_FLOAT_EQ(want.origin.x, got.origin.x);
  EXPECT_FLOAT_EQ(want.origin.y, got.origin.y);
  EXPECT_FLOAT_EQ(want.size.width, got.size.width);
  EXPECT_FLOAT_EQ(want.size.height, got.size.height);
}

using IsoSprite = isotest::IsoTest;

// `instanceof` matches only the whole class name. The default name is empty, the prefix
// "TKIsoExpand" does not match "TKIsoExpandArch", and `nullptr` never matches.
TEST_F(IsoSprite, InstanceofComparesTheWholeName) {
  Sprite* s = Sprite::create();
  EXPECT_EQ("", s->getClassName());
  EXPECT_FALSE(s->instanceof ("TKIsoDecoration"));
  s->setClassName("TKIsoExpandArch");
  EXPECT_FALSE(s->instanceof ("TKIsoDecoration"));
  EXPECT_FALSE(s->instanceof ("TKIsoExpand"));
  EXPECT_FALSE(s->instanceof (nullptr));
  EXPECT_TRUE(s->instanceof ("TKIsoExpandArch"));
}

// Box origin = sprite position + skin position, with y lowered by the skin's height. For example,
// x = 200 + 10 = 210 and y = 300 + 60 − 40 = 320.
TEST_F(IsoSprite, BoxFollowsThePositionWithOffsetAndHeight) {
  Sprite* s = Sprite::create();
  expectRect(CCRect(0, 0, 0, 0), s->getBoundBox());
  CCNode* skin = CCNode::create();
  skin->setContentSize(CCSize(100, 40));
  skin->setPosition(CCPoint(10, 60));
  s->setPosition(CCPoint(200, 300));
  s->setDisplayContentSize(skin, false);
  // origin = own position + skin position, minus the height on y
  expectRect(CCRect(210, 320, 100, 40), s->getBoundBox());
  // Moving to (500, 100) gives (510, 100 + 60 − 40) = (510, 120).
  s->setPosition(500, 100);
  expectRect(CCRect(510, 120, 100, 40), s->getBoundBox());
  s->setPositionX(0);
  expectRect(CCRect(10, 120, 100, 40), s->getBoundBox());
  // the y setter leaves x alone even when the box was placed by hand
  s->setContentPosition(7, 8);
  // The y setter still uses the skin's y offset (40 + 60 − 40 = 60) and keeps the hand-set x of 7.
  s->setPositionY(40);
  expectRect(CCRect(7, 60, 100, 40), s->getBoundBox());
  // placing by grid goes through the same setter
  s->setPositionByGrid(3, 4);
  const CCPoint p = TillKeep::TKMap::gridToOpengl(3, 4);
  // Grid placement adds the same (10, 20) offset to the grid point's position.
  expectRect(CCRect(p.x + 10, p.y + 20, 100, 40), s->getBoundBox());
}

// The box origin is minus the anchor times the size. The content offset is (−ax·w, (1 − ay)·h).
// For example, anchor (0.5, 0) on 80×50 gives a box at (−40, 0) and an offset of (−40, 50).
TEST_F(IsoSprite, AnchorAdjustment) {
  struct Case {
    CCPoint anchor;
    CCRect box;
    CCPoint offset;
  } cases[] = {
      {CCPoint(0, 1), CCRect(0, -50, 80, 50), CCPoint(0, 0)},
      {CCPoint(0.5f, 0), CCRect(-40, 0, 80, 50), CCPoint(-40, 50)},
      {CCPoint(0.5f, 0.5f), CCRect(-40, -25, 80, 50), CCPoint(-40, 25)},
  };
  for (const Case& c : cases) {
    Sprite* s = Sprite::create();
    CCNode* skin = CCNode::create();
    skin->setContentSize(CCSize(80, 50));
    skin->setAnchorPoint(c.anchor);
    s->setDisplayContentSize(skin, true);
    expectRect(c.box, s->getBoundBox());
    EXPECT_FLOAT_EQ(c.offset.x, s->getContentOffset().x);
    EXPECT_FLOAT_EQ(c.offset.y, s->getContentOffset().y);
  }
  Sprite* s = Sprite::create();
  // A null skin leaves the sprite with no display size.
  s->setDisplayContentSize(nullptr, true);
  EXPECT_FALSE(s->getHasDisplaySize());
}

// Both viewports are set to 0..100 on each axis. A sprite with no display size is never culled. A
// sprite entirely outside is not drawn and is hidden. Touching the viewport's corner still counts
// as inside. A sprite under the node tagged 1500 is drawn even though it is far outside.
TEST_F(IsoSprite, CullsOnlySizedSpritesOutsideTheViewport) {
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  gamekit::setIsoStageViewPorts(CCRect(0, 0, 100, 100), CCRect(0, 0, 100, 100));
  CCNode* layer = CCNode::create();
  CCNode* movable = CCNode::create();
  movable->setTag(1500);

  Sprite* unsized = Sprite::create();
  unsized->setPosition(5000, 5000);
  Sprite* inside = Sprite::create();
  inside->setDisplayContentRect(CCRect(90, 90, 50, 50));
  Sprite* outside = Sprite::create();
  outside->setDisplayContentRect(CCRect(101, 0, 50, 50));
  Sprite* touching = Sprite::create();
  touching->setDisplayContentRect(CCRect(100, 100, 5, 5));  // closed edges meet
  Sprite* lifted = Sprite::create();
  lifted->setDisplayContentRect(CCRect(5000, 5000, 5, 5));
  for (Sprite* s : {unsized, inside, outside, touching}) layer->addChild(s);
  movable->addChild(lifted);

  layer->visit();
  movable->visit();
  EXPECT_EQ(1, unsized->draws);
  EXPECT_TRUE(unsized->isVisible());
  EXPECT_EQ(1, inside->draws);
  EXPECT_EQ(0, outside->draws);
  EXPECT_FALSE(outside->isVisible());
  EXPECT_EQ(1, touching->draws);
  EXPECT_EQ(1, lifted->draws);

  // back in view: drawn and shown again
  outside->setDisplayContentRect(CCRect(50, 50, 5, 5));
  layer->visit();
  EXPECT_EQ(1, outside->draws);
  EXPECT_TRUE(outside->isVisible());
}

}  // namespace
