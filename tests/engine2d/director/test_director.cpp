// The director's frame, scene switching, pause, stop and purge, driven by a
// fake clock (no GL view: the frames draw into nothing).

#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCTypeInfo.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "support/CCNotificationCenter.h"
#include "testkit/FramePump.h"
#include "testkit/RecordingNode.h"
#include "textures/CCTexture2D.h"

using namespace engine2d;
using testkit::RecordingNode;
using testkit::RecordingScene;
using Log = std::vector<std::string>;

namespace {

// Every test starts with a fresh director and purges it at the end.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { director = CCDirector::sharedDirector(); }
  void TearDown() override {
    CCDirector::sharedDirector()->end();
    pump.step();
  }

  RecordingScene* scene(const std::string& name) { return RecordingScene::create(&log, name); }

  testkit::FramePump pump;
  CCDirector* director = nullptr;
  Log log;
};

// A plain object that notes its own destruction.
class Tracked : public CCObject {
 public:
  Tracked(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  ~Tracked() override { log_->push_back(name_ + ".destroyed"); }
  void tick(float) { log_->push_back(name_ + ".tick"); }
  void ping(CCObject*) { log_->push_back(name_ + ".ping"); }
  void update(float dt) override {
    lastDt = dt;
    log_->push_back(name_ + ".update");
  }
  float lastDt = -1.0f;

 private:
  Log* log_;
  std::string name_;
};

// A new director brings the default pixel format for images with alpha back
// to RGBA8888, whatever an earlier game session set.
TEST_F(DirectorTest, NewDirectorResetsTheDefaultPixelFormatToRGBA8888) {
  CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
  director->end();
  pump.step();
  director = CCDirector::sharedDirector();
  EXPECT_EQ(kCCTexture2DPixelFormat_RGBA8888, CCTexture2D::defaultAlphaPixelFormat());
}

// Without a view the window is 0 x 0: both projections keep the identity
// (no NaN from a division by the empty size) and convertToGL maps to zero.
TEST_F(DirectorTest, ProjectionWithoutAWindowKeepsTheIdentity) {
  ASSERT_EQ(0.0f, director->getWinSize().width);
  for (ccDirectorProjection p : {kCCDirectorProjection3D, kCCDirectorProjection2D}) {
    SCOPED_TRACE(testing::Message() << "projection " << p);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(3, 4, 5);  // something to be replaced
    director->setProjection(p);
    EXPECT_EQ(p, director->getProjection());
    for (kmGLEnum mode : {KM_GL_PROJECTION, KM_GL_MODELVIEW}) {
      kmMat4 m;
      kmGLGetMatrix(mode, &m);
      for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m.mat[i]) << "mode " << mode << " element " << i;
      }
    }
    const CCPoint gl = director->convertToGL(CCPoint(10, 20));
    EXPECT_EQ(0.0f, gl.x);
    EXPECT_EQ(0.0f, gl.y);
  }
}

TEST_F(DirectorTest, StartsWithTheDefaults) {
  EXPECT_DOUBLE_EQ(1.0 / 60.0, director->getAnimationInterval());
  EXPECT_EQ(kCCDirectorProjection3D, director->getProjection());
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_FALSE(director->isPaused());
  EXPECT_EQ(nullptr, director->getRunningScene());
  EXPECT_EQ(0u, director->getTotalFrames());
  EXPECT_FLOAT_EQ(1.0f, director->getContentScaleFactor());
  EXPECT_NE(nullptr, director->getScheduler());
  EXPECT_NE(nullptr, director->getTouchDispatcher());
  EXPECT_NE(nullptr, director->getKeypadDispatcher());
  EXPECT_NE(nullptr, director->getAccelerometer());
  EXPECT_EQ(nullptr, director->getOpenGLView());
  // Without a view the window has no size, and pixels equal points.
  EXPECT_FLOAT_EQ(0.0f, director->getWinSize().width);
  EXPECT_FLOAT_EQ(director->getWinSize().width, director->getWinSizeInPixels().width);
  EXPECT_FLOAT_EQ(director->getWinSize().height, director->getWinSizeInPixels().height);
  EXPECT_FLOAT_EQ(0.0f, director->getVisibleOrigin().x);
  // The class id is stable and the same for every director.
  EXPECT_EQ(director->getClassTypeInfo(), director->getClassTypeInfo());
  EXPECT_NE(0, director->getClassTypeInfo());
  EXPECT_NE(nullptr, engine2dVersion());
}

TEST_F(DirectorTest, RunWithSceneStartsTheTimerAndEntersAtTheFirstFrame) {
  CCApplication::sharedApplication()->setAnimationInterval(1.0);
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  // The frame timer runs at the director's interval.
  EXPECT_DOUBLE_EQ(1.0 / 60.0, CCApplication::sharedApplication()->getAnimationInterval());
  EXPECT_EQ(nullptr, director->getRunningScene());
  EXPECT_TRUE(log.empty());

  pump.step();
  EXPECT_EQ(a, director->getRunningScene());
  EXPECT_EQ((Log{"A.onEnter", "A.onEnterTransitionDidFinish", "A.draw"}), log);
  EXPECT_TRUE(a->isRunning());
  EXPECT_EQ(1u, director->getTotalFrames());
  // The scene is held by the stack and as running scene, not by the pool.
  EXPECT_EQ(2u, a->retainCount());
}

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrameInOrder) {
  RecordingScene* a = scene("A");
  RecordingNode* child = RecordingNode::create(&log, "a1");
  a->addChild(child);
  director->runWithScene(a);
  pump.step();
  child->schedule(schedule_selector(RecordingNode::tick));
  pump.step();
  log.clear();

  RecordingScene* b = scene("B");
  director->replaceScene(b);
  EXPECT_EQ(a, director->getRunningScene());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(director->isSendCleanupToScene());

  pump.step();
  EXPECT_EQ(b, director->getRunningScene());
  // The timer ran before the switch; the old scene exits, is cleaned up and
  // dropped (its last reference) before the new one enters.
  EXPECT_EQ((Log{"a1.tick", "A.onExitTransitionDidStart", "a1.onExitTransitionDidStart", "A.onExit",
                 "a1.onExit", "A.cleanup", "a1.cleanup", "A.destroyed", "a1.destroyed", "B.onEnter",
                 "B.onEnterTransitionDidFinish", "B.draw"}),
            log);
}

TEST_F(DirectorTest, ReplaceSceneFromATimerTakesEffectInTheSameFrame) {
  RecordingScene* a = scene("A");
  RecordingScene* b = scene("B");
  b->retain();
  director->runWithScene(a);
  pump.step();
  a->on["tick"] = [&] {
    director->replaceScene(b);
    a->unschedule(schedule_selector(RecordingScene::tick));
  };
  a->schedule(schedule_selector(RecordingScene::tick));
  pump.step();  // the timer starts
  log.clear();
  pump.step();  // the timer fires, then the switch, then B is drawn
  EXPECT_EQ(b, director->getRunningScene());
  EXPECT_EQ((Log{"A.tick", "A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.destroyed",
                 "B.onEnter", "B.onEnterTransitionDidFinish", "B.draw"}),
            log);
  b->release();
}

TEST_F(DirectorTest, PushAndPopSuspendAndRestoreTheSceneBelow) {
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  a->schedule(schedule_selector(RecordingScene::tick));
  pump.step(2);
  log.clear();

  RecordingScene* b = scene("B");
  director->pushScene(b);
  EXPECT_FALSE(director->isSendCleanupToScene());
  pump.step();
  // A exits without cleanup: its timer stays, paused.
  EXPECT_EQ((Log{"A.tick", "A.onExitTransitionDidStart", "A.onExit", "B.onEnter",
                 "B.onEnterTransitionDidFinish", "B.draw"}),
            log);
  log.clear();
  pump.step(3);
  EXPECT_EQ((Log{"B.draw", "B.draw", "B.draw"}), log);
  log.clear();

  director->popScene();
  pump.step();
  // B leaves with cleanup and dies; A comes back and its timer resumes.
  EXPECT_EQ(a, director->getRunningScene());
  EXPECT_EQ((Log{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "B.destroyed", "A.onEnter",
                 "A.onEnterTransitionDidFinish", "A.draw"}),
            log);
  log.clear();
  pump.step();
  EXPECT_EQ((Log{"A.tick", "A.draw"}), log);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  pump.step();
  log.clear();
  director->popScene();
  pump.step();  // purges: the scene leaves and dies
  EXPECT_EQ((Log{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.destroyed"}), log);
  director = CCDirector::sharedDirector();
  EXPECT_EQ(nullptr, director->getRunningScene());
}

TEST_F(DirectorTest, ReplaceSceneWithoutARunningSceneStillRunsTheScene) {
  testing::internal::CaptureStderr();
  RecordingScene* a = scene("A");
  director->replaceScene(a);
  director->startAnimation();
  pump.step();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(a, director->getRunningScene());
  EXPECT_EQ((Log{"A.onEnter", "A.onEnterTransitionDidFinish", "A.draw"}), log);
}

TEST_F(DirectorTest, PausedFramesAreDrawnSlowlyWithoutUpdates) {
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  a->scheduleUpdate();
  a->schedule(schedule_selector(RecordingScene::tick));
  pump.step(2);
  log.clear();

  director->pause();
  EXPECT_TRUE(director->isPaused());
  EXPECT_DOUBLE_EQ(0.25, director->getAnimationInterval());
  EXPECT_DOUBLE_EQ(0.25, CCApplication::sharedApplication()->getAnimationInterval());
  const unsigned int framesBefore = director->getTotalFrames();
  pump.step(4, 0.25);
  EXPECT_EQ((Log{"A.draw", "A.draw", "A.draw", "A.draw"}), log);
  EXPECT_EQ(framesBefore + 4, director->getTotalFrames());
  // Pausing twice keeps the interval saved by the first pause.
  director->pause();

  pump.clock().advance(5.0);  // time passes before the resume
  director->resume();
  EXPECT_FALSE(director->isPaused());
  EXPECT_FLOAT_EQ(0.0f, director->getDeltaTime());
  EXPECT_DOUBLE_EQ(1.0 / 60.0, director->getAnimationInterval());
  EXPECT_DOUBLE_EQ(1.0 / 60.0, CCApplication::sharedApplication()->getAnimationInterval());
  log.clear();
  // The first delta is measured from the resume, not from the last frame.
  pump.step(1, 0.02);
  EXPECT_NEAR(0.02f, director->getDeltaTime(), 1e-6f);
  EXPECT_EQ((Log{"A.update", "A.tick", "A.draw"}), log);
  EXPECT_NEAR(0.02f, a->lastDt, 1e-6f);
  director->resume();  // not paused: nothing happens
  EXPECT_DOUBLE_EQ(1.0 / 60.0, director->getAnimationInterval());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  a->scheduleUpdate();
  pump.step();
  log.clear();
  const unsigned int frames = director->getTotalFrames();

  director->stopAnimation();
  pump.step(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(frames, director->getTotalFrames());
  // Setting the interval while stopped doesn't restart the timer.
  director->setAnimationInterval(1.0 / 30.0);
  pump.step();
  EXPECT_TRUE(log.empty());

  pump.clock().advance(10.0);
  director->startAnimation();
  EXPECT_DOUBLE_EQ(1.0 / 30.0, CCApplication::sharedApplication()->getAnimationInterval());
  pump.step(1, 0.05);
  EXPECT_EQ((Log{"A.update", "A.draw"}), log);
  EXPECT_NEAR(0.05f, director->getDeltaTime(), 1e-6f);
}

TEST_F(DirectorTest, BackgroundAndForegroundSequence) {
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  a->scheduleUpdate();
  pump.step();
  log.clear();
  // Entering the background.
  director->stopAnimation();
  director->pause();
  pump.step(10, 0.25);
  EXPECT_TRUE(log.empty());
  // Back to the foreground.
  pump.clock().advance(60.0);
  director->stopAnimation();
  director->resume();
  director->startAnimation();
  EXPECT_DOUBLE_EQ(1.0 / 60.0, CCApplication::sharedApplication()->getAnimationInterval());
  pump.step(1, 0.01);
  EXPECT_EQ((Log{"A.update", "A.draw"}), log);
  EXPECT_NEAR(0.01f, director->getDeltaTime(), 1e-6f);
}

TEST_F(DirectorTest, ClockGoingBackGivesAZeroDelta) {
  Log local;
  Tracked* t = new Tracked(&local, "t");
  director->getScheduler()->scheduleUpdateForTarget(t, 0, false);
  director->startAnimation();
  pump.step(1, 0.1);
  EXPECT_NEAR(0.1f, t->lastDt, 1e-6f);
  pump.step(1, -0.5);
  EXPECT_FLOAT_EQ(0.0f, t->lastDt);
  pump.step(1, 0.0);
  EXPECT_FLOAT_EQ(0.0f, t->lastDt);
  pump.step(1, 0.25);
  EXPECT_NEAR(0.25f, t->lastDt, 1e-6f);
  director->getScheduler()->unscheduleAllForTarget(t);
  t->release();
}

TEST_F(DirectorTest, AutoreleasedObjectsDieAtTheEndOfTheirFrame) {
  Log local;
  RecordingScene* a = scene("A");
  director->runWithScene(a);
  pump.step();

  // Made and autoreleased in a timer of frame N: alive for the rest of the
  // frame (the next timer sees it), gone when the frame has ended.
  Tracked* temp = nullptr;
  bool aliveInSameFrame = false;
  a->on["tick"] = [&] {
    if (!temp) {
      temp = new Tracked(&local, "temp");
      temp->autorelease();
    }
  };
  a->on["tock"] = [&] {
    aliveInSameFrame = temp != nullptr && temp->retainCount() == 1;
    a->unschedule(schedule_selector(RecordingScene::tick));
    a->unschedule(schedule_selector(RecordingScene::tock));
  };
  a->schedule(schedule_selector(RecordingScene::tick));
  a->schedule(schedule_selector(RecordingScene::tock));
  pump.step();  // timers start
  EXPECT_TRUE(local.empty());
  pump.step();  // frame N
  EXPECT_TRUE(aliveInSameFrame);
  EXPECT_EQ((Log{"temp.destroyed"}), local);

  // Autoreleased between frames: dies at the end of the next frame.
  Tracked* between = new Tracked(&local, "between");
  between->autorelease();
  EXPECT_EQ(1u, local.size());
  pump.step();
  EXPECT_EQ((Log{"temp.destroyed", "between.destroyed"}), local);

  // Retained by its owner, it survives the frame.
  Tracked* kept = new Tracked(&local, "kept");
  kept->autorelease();
  kept->retain();
  pump.step(2);
  EXPECT_EQ(2u, local.size());
  kept->release();
  EXPECT_EQ(3u, local.size());
}

TEST_F(DirectorTest, EndPurgesAtTheNextFrameAndANewDirectorFollows) {
  RecordingScene* below = scene("below");
  director->runWithScene(below);
  pump.step();
  RecordingScene* a = scene("A");
  director->pushScene(a);
  pump.step();
  Tracked* target = new Tracked(&log, "target");
  director->getScheduler()->scheduleSelector(schedule_selector(Tracked::tick), target, 0.0f, false);
  target->release();  // the scheduler holds the only reference

  Log pings;
  Tracked* observer = new Tracked(&pings, "observer");
  CCNotificationCenter::sharedNotificationCenter()->addObserver(
      observer, callfuncO_selector(Tracked::ping), "ping", nullptr);
  CCNotificationCenter::sharedNotificationCenter()->postNotification("ping");
  EXPECT_EQ((Log{"observer.ping"}), pings);
  std::vector<std::string> paths = {"/tmp/engine2d-director-test/"};
  CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
  const unsigned int framesBefore = director->getTotalFrames();

  director->end();
  // Nothing happens until the next frame.
  EXPECT_EQ(a, director->getRunningScene());
  log.clear();
  pump.step();

  // The scheduler drops its targets first, then the running scene leaves,
  // then the stack goes; nothing is drawn in that frame.
  EXPECT_EQ((Log{"target.destroyed", "A.onExitTransitionDidStart", "A.onExit", "A.cleanup",
                 "A.destroyed", "below.destroyed"}),
            log);

  // The singletons were purged: fresh ones have none of the old state.
  log.clear();
  CCNotificationCenter::sharedNotificationCenter()->postNotification("ping");
  EXPECT_EQ(1u, pings.size());
  observer->release();
  for (const std::string& p : CCFileUtils::sharedFileUtils()->getSearchPaths()) {
    EXPECT_EQ(std::string::npos, p.find("engine2d-director-test"));
  }

  // A new director with the defaults.
  director = CCDirector::sharedDirector();
  EXPECT_EQ(nullptr, director->getRunningScene());
  EXPECT_EQ(0u, director->getTotalFrames());
  EXPECT_FALSE(director->isPaused());
  EXPECT_DOUBLE_EQ(1.0 / 60.0, director->getAnimationInterval());
  EXPECT_GT(framesBefore, 0u);
  // It works: a scene runs on it.
  RecordingScene* c = scene("C");
  director->runWithScene(c);
  pump.step();
  EXPECT_EQ((Log{"C.onEnter", "C.onEnterTransitionDidFinish", "C.draw"}), log);
}

TEST_F(DirectorTest, OwnedPartsCanBeReplaced) {
  CCScheduler* mine = new CCScheduler();
  CCScheduler* old = director->getScheduler();
  old->retain();
  director->setScheduler(mine);
  EXPECT_EQ(mine, director->getScheduler());
  EXPECT_EQ(2u, mine->retainCount());
  EXPECT_EQ(1u, old->retainCount());
  director->setScheduler(mine);  // same: no change
  EXPECT_EQ(2u, mine->retainCount());

  // The frame drives the installed scheduler.
  Log local;
  Tracked* t = new Tracked(&local, "t");
  mine->scheduleUpdateForTarget(t, 0, false);
  director->startAnimation();
  pump.step();
  EXPECT_EQ((Log{"t.update"}), local);
  mine->unscheduleAllForTarget(t);
  t->release();
  director->setScheduler(old);
  old->release();
  mine->release();

  CCAccelerometer* acc = new CCAccelerometer();
  director->setAccelerometer(acc);  // the old one is deleted (ASan checks)
  EXPECT_EQ(acc, director->getAccelerometer());
}

}  // namespace
