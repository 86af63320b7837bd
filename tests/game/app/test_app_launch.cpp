// Launch: the application configures the director, builds the game's
// shaders and runs the loading scene, which starts its first-time loads.
// (A program of its own: building shaders starts the GL driver's worker
// threads, which other programs' death tests must not inherit.)

#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "View/Scene/TKLoadingScene.h"
#include "gamekit/Channel.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"

TEST(AppLaunch, RunsTheLoadingSceneAtSixtyFramesASecond) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  gamekit::useRecordingChannel();
  TillKeep::TKLoadingScene::setNetworkProbe([] { return true; });
  testkit::FramePump pump;
  ASSERT_TRUE(testkit::ensureGLView(1024, 768)->isOpenGLReady());
  {
    AppDelegate app;
    EXPECT_EQ(engine2d::CCApplication::sharedApplication(), &app);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    pump.step();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    auto* scene = dynamic_cast<TillKeep::TKLoadingScene*>(director->getRunningScene());
    ASSERT_NE(scene, nullptr);
    // Made at launch: the first-time loads ran.
    EXPECT_NE(scene->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(scene->getScreenScale(), 768.0f / 640.0f);
    gamekit::resetPopupManager();
    director->end();
    pump.step();
  }
  TillKeep::TKLoadingScene::setNetworkProbe(nullptr);
  gamekit::resetChannelPlatform();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

