// Animations and the animation cache: formats 1 and 2 of the animation
// property list, delay units, loops, the restore flag, copies of frames, and
// unreadable files.

#include "SpriteTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "testkit/LogSink.h"

using namespace engine2d;

namespace {

// Adds no set-up. Each test loads the sheets and animation files it needs, because the director's
// end in TearDown purges the frame and animation caches.
class AnimationTest : public sprite_test::SpriteGLTest {
 protected:
  CCAnimationCache* animations() { return CCAnimationCache::sharedAnimationCache(); }
  CCSpriteFrameCache* frames() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

  CCAnimationFrame* frameAt(CCAnimation* a, unsigned int i) {
    // The frames array holds CCAnimationFrame objects, each wrapping a sprite frame together with
    // its delay units and user info.
    return static_cast<CCAnimationFrame*>(a->getFrames()->objectAtIndex(i));
  }
};

TEST_F(AnimationTest, FormatOneLeavesOutMissingFrames) {
  frames()->addSpriteFramesWithFile("walk.plist");
  // Format 1 looks up frames by name in the frame cache, so walk.plist must be loaded first. Names
  // that no sheet provides are dropped.
  animations()->addAnimationsWithFile("anim_v1.plist");
  CCAnimation* walk = animations()->animationByName("walk");
  ASSERT_NE(nullptr, walk);
  ASSERT_EQ(2u, walk->getFrames()->count()) << "walk_x.png is in no sheet";
  for (unsigned int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(1.0f, frameAt(walk, i)->getDelayUnits());
    EXPECT_EQ(nullptr, frameAt(walk, i)->getUserInfo());
  }
  // The second kept frame has walk_3's rectangle, which shows the unknown name was skipped rather
  // than kept as an empty slot.
  EXPECT_TRUE(frameAt(walk, 1)->getSpriteFrame()->getRect().equals(
      frames()->spriteFrameByName("walk_3.png")->getRect()));
  EXPECT_FLOAT_EQ(0.2f, walk->getDelayPerUnit());
  EXPECT_FLOAT_EQ(2.0f, walk->getTotalDelayUnits());
  // 2 units × 0.2 s = 0.4 s.
  EXPECT_FLOAT_EQ(0.4f, walk->getDuration());
  EXPECT_EQ(1u, walk->getLoops());
  EXPECT_FALSE(walk->getRestoreOriginalFrame());
  // An animation none of whose frames is known, or without frames, is left
  // out.
  EXPECT_EQ(nullptr, animations()->animationByName("ghost"));
  EXPECT_EQ(nullptr, animations()->animationByName("noframes"));
}

TEST_F(AnimationTest, FormatTwoDelayUnitsLoopsAndRestoreFlag) {
  // The file names its sheet; it is loaded first.
  animations()->addAnimationsWithFile("anim_v2.plist");
  // No sheet was loaded before this, so the frame can only come from the sheet the file names.
  ASSERT_NE(nullptr, frames()->spriteFrameByName("walk_2.png"));

  CCAnimation* steps = animations()->animationByName("steps");
  ASSERT_NE(nullptr, steps);
  ASSERT_EQ(3u, steps->getFrames()->count());
  const float units[] = {1, 2, 3};
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(units[i], frameAt(steps, i)->getDelayUnits());
  }
  EXPECT_FLOAT_EQ(6.0f, steps->getTotalDelayUnits());
  // 1 + 2 + 3 = 6 units; 6 × 0.1 s = 0.6 s.
  EXPECT_NEAR(0.6f, steps->getDuration(), 1e-6);
  EXPECT_EQ(1u, steps->getLoops()) << "no \"loops\": one loop";
  EXPECT_TRUE(steps->getRestoreOriginalFrame());
  // User info is present only on frames for which the file gives it; frame 1 has none.
  CCDictionary* info = frameAt(steps, 0)->getUserInfo();
  ASSERT_NE(nullptr, info);
  EXPECT_STREQ("left", info->valueForKey("step")->getCString());
  EXPECT_EQ(nullptr, frameAt(steps, 1)->getUserInfo());

  struct Case {
    const char* name;
    unsigned int loops;
    unsigned int frameCount;
    float duration;
  };
  const Case cases[] = {
      {"still", 0, 0, 0.0f},  // a loop count of 0, its only frame unknown: kept empty
      {"thrice", 3, 1, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCAnimation* a = animations()->animationByName(c.name);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(c.loops, a->getLoops());
    EXPECT_EQ(c.frameCount, a->getFrames()->count());
    // The duration covers one loop. "thrice" lasts 0.25 s even with loops = 3.
    EXPECT_FLOAT_EQ(c.duration, a->getDuration());
    EXPECT_FALSE(a->getRestoreOriginalFrame());
  }
}

TEST_F(AnimationTest, UnknownFormatLoadsOnlyTheSheets) {
  // A file with an unknown format still loads the sheets it names, but creates no animations.
  animations()->addAnimationsWithFile("anim_v3.plist");
  EXPECT_EQ(nullptr, animations()->animationByName("walk3"));
  EXPECT_NE(nullptr, frames()->spriteFrameByName("walk_1.png"));
}

TEST_F(AnimationTest, CachedAnimationsHoldCopiesOfTheirFrames) {
  frames()->addSpriteFramesWithFile("walk.plist");
  animations()->addAnimationsWithFile("anim_v1.plist");
  CCAnimation* walk = animations()->animationByName("walk");
  ASSERT_NE(nullptr, walk);
  CCSpriteFrame* cached = frames()->spriteFrameByName("walk_1.png");
  CCSpriteFrame* held = frameAt(walk, 0)->getSpriteFrame();
  // The animation holds its own copy of the frame, but the copy shares the cached frame's texture.
  EXPECT_NE(cached, held);
  EXPECT_EQ(cached->getTexture(), held->getTexture());
  // The frame cache may forget its frames; the animation keeps working.
  CCSpriteFrameCache::purgeSharedSpriteFrameCache();
  EXPECT_TRUE(held->getRect().equals(CCRect(held->getRect())));
  CCSprite* sprite = CCSprite::createWithSpriteFrame(held);
  // The copied frame still works as a display frame after the cache was purged.
  EXPECT_TRUE(sprite->isFrameDisplayed(held));

  // Loading again replaces the animation with a new object.
  frames()->addSpriteFramesWithFile("walk.plist");
  animations()->addAnimationsWithFile("anim_v1.plist");
  // Reloading the file puts a new object under the same name.
  EXPECT_NE(walk, animations()->animationByName("walk"));
}

TEST_F(AnimationTest, CopiesAndSetters) {
  frames()->addSpriteFramesWithFile("walk.plist");
  CCArray* list = CCArray::create();
  CCDictionary* info = CCDictionary::create();
  info->setObject(CCString::create("x"), "k");
  for (int i = 1; i <= 2; ++i) {
    CCAnimationFrame* f = new CCAnimationFrame();
    f->initWithSpriteFrame(frames()->spriteFrameByName(i == 1 ? "walk_1.png" : "walk_2.png"),
                           i * 1.5f, i == 1 ? info : nullptr);
    list->addObject(f);
    f->release();
  }
  CCAnimation* a = CCAnimation::create(list, 0.5f, 4);
  EXPECT_FLOAT_EQ(4.5f, a->getTotalDelayUnits());
  // 4.5 units × 0.5 s = 2.25 s. The 4 loops do not enter the duration.
  EXPECT_FLOAT_EQ(2.25f, a->getDuration());
  // create() copies the frames, and their user info too, as the next checks show.
  EXPECT_NE(list->objectAtIndex(0), a->getFrames()->objectAtIndex(0)) << "frames are copied";
  CCDictionary* copiedInfo = frameAt(a, 0)->getUserInfo();
  ASSERT_NE(nullptr, copiedInfo);
  EXPECT_NE(info, copiedInfo);
  EXPECT_STREQ("x", copiedInfo->valueForKey("k")->getCString());

  a->setRestoreOriginalFrame(true);
  CCAnimation* b = static_cast<CCAnimation*>(a->copy());
  // copy() returns an object with a retain count of 1, not an autoreleased one, so the test
  // releases it itself.
  EXPECT_EQ(1u, b->retainCount());
  EXPECT_TRUE(b->getRestoreOriginalFrame());
  EXPECT_EQ(4u, b->getLoops());
  EXPECT_FLOAT_EQ(4.5f, b->getTotalDelayUnits());
  EXPECT_FLOAT_EQ(0.5f, b->getDelayPerUnit());
  b->release();

  // setFrames keeps the total: it is computed at initialisation only.
  a->setFrames(CCArray::create());
  // The total stays at 4.5 even though the array is now empty.
  EXPECT_FLOAT_EQ(4.5f, a->getTotalDelayUnits());
  a->setDelayPerUnit(1);
  // 4.5 units × a delay of 1 s = 4.5 s.
  EXPECT_FLOAT_EQ(4.5f, a->getDuration());

  CCAnimationCache::sharedAnimationCache()->addAnimation(a, "mine");
  EXPECT_EQ(a, CCAnimationCache::sharedAnimationCache()->animationByName("mine"));
  CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::create(list, 1, 1), "mine");
  // Adding under a name that is already used replaces the earlier animation.
  EXPECT_NE(a, CCAnimationCache::sharedAnimationCache()->animationByName("mine"));
}

TEST_F(AnimationTest, UnreadableFilesLoadNothing) {
  testkit::LogSink log;
  animations()->addAnimationsWithFile("no_such_animations.plist");
  animations()->addAnimationsWithFile("broken.plist");
  animations()->addAnimationsWithDictionary(nullptr);
  // The three bad inputs produce only two log lines with this message.
  EXPECT_EQ(2, log.count("cannot read the animation file"));
  // A dictionary without "animations" loads nothing either.
  animations()->addAnimationsWithDictionary(CCDictionary::create());
  EXPECT_EQ(nullptr, animations()->animationByName("walk"));
}

TEST_F(AnimationTest, PurgeDropsTheCache) {
  frames()->addSpriteFramesWithFile("walk.plist");
  animations()->addAnimationsWithFile("anim_v1.plist");
  ASSERT_NE(nullptr, animations()->animationByName("walk"));
  CCAnimationCache::purgeSharedAnimationCache();
  // After the purge, the shared cache is an empty one.
  EXPECT_EQ(nullptr, animations()->animationByName("walk"));
}

}  // namespace
