// Playing animations with CCAnimate under the director's frames: frames change
// at their delay units, loops start over, and the original frame comes back
// when the animation asks for it. Checked on the sprite and in pixels.

#include "SpriteTestSupport.h"
#include "actions/CCActionAnimate.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"

using namespace engine2d;
using sprite_test::RGB;
using sprite_test::rgbNear;

namespace {

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kMagenta{255, 0, 255};

// Each test starts from a running empty scene with the walk sheet's frames already in the frame
// cache, so walkFrames() and frameNamed() find walk_1 to walk_3 by name.
class AnimateTest : public sprite_test::SpriteGLTest {
 protected:
  void SetUp() override {
    SpriteGLTest::SetUp();
    // This must come after the base SetUp, which sets the fixtures folder as the resource root;
    // the director's end in TearDown purges the frame cache again.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("walk.plist");
  }

  CCSpriteFrame* frameNamed(const char* name) {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  }

  // walk_1, walk_2, walk_3 (red, green, blue), one unit each, 0.1 s a unit.
  CCAnimation* walk(unsigned int loops, bool restore) {
    // One loop lasts the total delay units times the delay per unit: 3 × 0.1 = 0.3 s. With loops =
    // 2 the CCAnimate lasts 0.6 s.
    CCAnimation* a = CCAnimation::create(sprite_test::walkFrames(), 0.1f, loops);
    a->setRestoreOriginalFrame(restore);
    return a;
  }

  // A sprite showing "empty.png" (magenta), 32 x 32 on screen at (100, 100).
  CCSprite* magentaSprite() {
    CCSprite* s = CCSprite::create("empty.png");
    // The anchor at (0, 0) puts the lower-left corner at (100, 100), so the probe point (110, 110)
    // lies inside the sprite.
    s->setAnchorPoint(CCPoint(0, 0));
    s->setPosition(CCPoint(100, 100));
    s->setScale(2);
    return s;
  }

  // The sprite's colour after `dt` more seconds.
  void stepAndExpect(double dt, RGB colour, const char* when) {
    // Runs one director frame that advances time by dt. The pixel is read after that frame's draw.
    pump.step(1, dt);
    EXPECT_TRUE(rgbNear(110, 110, colour)) << when;
  }
};

TEST_F(AnimateTest, FramesFollowTheDelayUnitsAndTheOriginalComesBack) {
  CCSprite* sprite = magentaSprite();
  scene->addChild(sprite);
  CCSpriteFrame* original = sprite->displayFrame();
  // Keeps the original frame alive so that it can be compared once the animation has displayed
  // other frames. It is released at the end of the test.
  original->retain();

  CCAnimate* animate = CCAnimate::create(walk(1, true));
  ASSERT_NE(nullptr, animate);
  // 3 units × 0.1 s = 0.3 s.
  EXPECT_NEAR(0.3f, animate->getDuration(), 1e-6);
  sprite->runAction(animate);

  stepAndExpect(0.0, kRed, "the first step shows the first frame");
  // Elapsed 0.05 of 0.3 s gives t = 1/6. The first frame covers t < 1/3, so the sprite is still
  // red.
  stepAndExpect(0.05, kRed, "t = 1/6");
  // Elapsed 0.15 s gives t = 1/2, which falls in the second third: green.
  stepAndExpect(0.1, kGreen, "t = 1/2");
  EXPECT_TRUE(sprite->isFrameDisplayed(frameNamed("walk_2.png")));
  stepAndExpect(0.1, kBlue, "t = 5/6");
  // Elapsed 0.35 s is past 0.3 s, so the action ends and the restore flag puts the magenta frame
  // back.
  stepAndExpect(0.1, kMagenta, "done: the original frame is back");
  EXPECT_TRUE(sprite->isFrameDisplayed(original));
  // The finished action has been removed from the sprite.
  EXPECT_EQ(0u, sprite->numberOfRunningActions());
  original->release();
}

TEST_F(AnimateTest, WithoutTheRestoreFlagTheLastFrameStays) {
  CCSprite* sprite = magentaSprite();
  scene->addChild(sprite);
  sprite->runAction(CCAnimate::create(walk(1, false)));
  pump.step(1, 0.0);
  // 0 + 4 × 0.1 = 0.4 s, which is past the 0.3 s duration.
  pump.step(4, 0.1);
  EXPECT_EQ(0u, sprite->numberOfRunningActions());
  EXPECT_TRUE(sprite->isFrameDisplayed(frameNamed("walk_3.png")));
  EXPECT_TRUE(rgbNear(110, 110, kBlue));
}

TEST_F(AnimateTest, LoopsStartOverFromTheFirstFrame) {
  CCSprite* sprite = magentaSprite();
  scene->addChild(sprite);
  CCAnimate* animate = CCAnimate::create(walk(2, false));
  EXPECT_NEAR(0.6f, animate->getDuration(), 1e-6);
  sprite->runAction(animate);
  stepAndExpect(0.0, kRed, "loop 1 starts");
  // Elapsed 0.25 s lies in 0.2 to 0.3 s, the third frame of loop 1.
  stepAndExpect(0.25, kBlue, "loop 1, third frame");
  // Elapsed 0.35 s is 0.05 s into loop 2, which spans 0.3 to 0.6 s, so the first frame shows
  // again.
  stepAndExpect(0.1, kRed, "loop 2 starts again");
  stepAndExpect(0.1, kGreen, "loop 2, second frame");
  // Elapsed 0.65 s is past 0.6 s. No restore flag is set, so the last frame stays.
  stepAndExpect(0.2, kBlue, "the end");
}

TEST_F(AnimateTest, PlaysInABatchNodeForever) {
  CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->addImage("walk.png");
  // The batch uses the walk sheet texture, the same texture the walk frames come from, so the
  // sprite can join it.
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(sheet, 0);
  CCSprite* sprite = CCSprite::createWithSpriteFrame(frameNamed("walk_2.png"));
  sprite->setAnchorPoint(CCPoint(0, 0));
  sprite->setPosition(CCPoint(100, 100));
  sprite->setScale(4);
  batch->addChild(sprite);
  scene->addChild(batch);

  CCAction* forever = sprite->runAction(CCRepeatForever::create(CCAnimate::create(walk(1, true))));
  // The sprite starts on walk_2, but the first step already shows walk_1.
  stepAndExpect(0.0, kRed, "batched, first frame");
  stepAndExpect(0.15, kGreen, "batched, second frame");
  stepAndExpect(0.1, kBlue, "batched, third frame");
  // Elapsed 0.35 s is 0.05 s into the second round, which starts again from the first frame.
  stepAndExpect(0.1, kRed, "batched, the next round starts over");
  // Removing the action leaves the frame it showed.
  sprite->stopAction(forever);
  pump.step(3, 0.1);
  EXPECT_TRUE(sprite->isFrameDisplayed(frameNamed("walk_1.png")));
  EXPECT_TRUE(rgbNear(110, 110, kRed));
}

TEST_F(AnimateTest, ReverseAndCopy) {
  CCAnimate* animate = CCAnimate::create(walk(1, false));
  animate->retain();
  // The reversed action plays the frames last to first over the same 0.3 s.
  CCAnimate* backwards = static_cast<CCAnimate*>(animate->reverse());
  ASSERT_NE(nullptr, backwards);
  EXPECT_NEAR(animate->getDuration(), backwards->getDuration(), 1e-6);
  CCSprite* sprite = magentaSprite();
  scene->addChild(sprite);
  sprite->runAction(backwards);
  stepAndExpect(0.0, kBlue, "reversed: the last frame first");
  // Elapsed 0.35 s is past the end. Without the restore flag, the first frame (red) stays.
  stepAndExpect(0.35, kRed, "reversed: ends on the first frame");

  CCAnimate* copy = static_cast<CCAnimate*>(animate->copy());
  // The copy holds its own animation object, not the same one.
  EXPECT_NE(animate->getAnimation(), copy->getAnimation());
  EXPECT_NEAR(animate->getDuration(), copy->getDuration(), 1e-6);
  copy->release();
  animate->release();
  EXPECT_EQ(nullptr, CCAnimate::create(nullptr));
}

TEST_F(AnimateTest, CachedAnimationsPlayFromTheFile) {
  // This file names its sheet and loads it, so the walk frames exist without loading walk.plist
  // first.
  CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("anim_v2.plist");
  CCAnimation* steps = CCAnimationCache::sharedAnimationCache()->animationByName("steps");
  ASSERT_NE(nullptr, steps);
  CCSprite* sprite = magentaSprite();
  scene->addChild(sprite);
  sprite->runAction(CCAnimate::create(steps));
  // Units 1, 2, 3 at 0.1 s: walk_1 from 0, walk_2 from 0.1, walk_3 from 0.3.
  stepAndExpect(0.0, kRed, "0.0 s");
  stepAndExpect(0.15, kGreen, "0.15 s");
  stepAndExpect(0.1, kGreen, "0.25 s");
  stepAndExpect(0.1, kBlue, "0.35 s");
  // Elapsed 0.65 s is past 6 units × 0.1 s. The file sets the restore flag, so magenta returns.
  stepAndExpect(0.3, kMagenta, "after 0.6 s the original frame is restored");
}

}  // namespace
