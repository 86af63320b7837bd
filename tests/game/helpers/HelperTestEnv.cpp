/*
 * Sets up and tears down the helper tests. HelperTest pushes an autorelease pool, loads the game
 * resources with the small configuration document and resets the controller, GUI, friend layer,
 * stage and object manager; its TearDown resets them again, purges the parsed database singletons
 * and pops the pool last. HelperSceneTest puts the tests' data directories ahead of the saved
 * search paths. It starts a director on a headless GL view running the game scene, with the
 * scene's own ticks stopped and the game's sheets dropped. It restores the paths after ending the
 * director.
 */
#include "HelperTestEnv.h"

#include "Ext/TKTextureController.h"


#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Ext/Shader/TKShaderCache.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RecordingAudioPlayer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ShopProbe.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/ActivityKit.h"
#include "testkit/GLTestEnv.h"
#include "gamekit/FriendBarProbe.h"
#include "gamekit/ControllerState.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace helpertest {

// The header's constants name rows of this document by footprint, for example 220001 the 2 x 2
// farmland and 260001 the one with cash_cost 14, so a changed id or grid here must match them.
const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<database>
  <Group name="Animal"/>
  <Animal id="10002" name="cow" grid="2,2" unlock_level="6" in_store="1"/>
  <Group name="Building"/>
  <Building id="230001" name="seed barn" type="decoration" grid="2,2" unlock_level="1" in_store="-1"/>
  <Building id="240001" name="bench" type="decoration" grid="1,1" unlock_level="1" in_store="1"/>
  <Building id="220001" name="plot" type="farmland" grid="2,2" unlock_level="1" in_store="1"/>
  <Building id="221001" name="long shed" type="decoration" grid="3,2" unlock_level="1" in_store="1"/>
  <Building id="221002" name="fence" type="decoration" grid="1,3" unlock_level="1" in_store="1"/>
  <Building id="250001" name="cow pasture" type="pasture" grid="4,4" unlock_level="1" in_store="1"/>
  <Building id="260001" name="pet house" type="pethouse" grid="2,2" unlock_level="1" in_store="1" cash_cost="14"/>
  <Group name="Garbage"/>
  <Garbage id="600002" name="big oak" type="garbage" grid="2,1"/>
  <Group name="ActivityGarbage"/>
  <ActivityGarbage id="610001" name="mushroom" type="garbage" grid="1,2"/>
  <Group name="Item"/>
  <Item id="100003" name="wheat" type="crop" data_type="seed" unlock_level="1"/>
  <Item id="100020" name="gem" type="gem" data_type="gem" unlock_level="1"/>
  <Item id="100026" name="ticket" type="ticket" data_type="ticket" unlock_level="1"/>
  <Item id="100037" name="charm" type="charm" data_type="charm" unlock_level="1"/>
  <Item id="110001" name="nail" type="machine" data_type="material" unlock_level="1"/>
  <Item id="320001" name="bread" type="machine" data_type="material" unlock_level="1"/>
</database>
)";

void HelperTest::SetUp() {
  // The pool is pushed first here and popped last in TearDown, so objects autoreleased during one
  // test drain at its end.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  gamekit::useConfigurationDocument(kDocument);
  gamekit::resetGameController();
  gamekit::resetGui();
  gamekit::resetFriendLayer();
  gamekit::resetIsoStage();
  TillKeep::TKGameObjectManager::shared()->reset();
}

void HelperTest::TearDown() {
  gamekit::resetIsoStage();
  gamekit::resetGameController();
  TillKeep::TKGameObjectManager::shared()->reset();
  // Both parsed-document singletons are purged so that the next SetUp loads kDocument anew.
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKDBLocalXMLParser::purgeShared();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

void HelperSceneTest::SetUp() {
  HelperTest::SetUp();
  // If the base SetUp stopped on a fatal failure, the scene is not started.
  if (HasFatalFailure()) return;
  auto* files = engine2d::CCFileUtils::sharedFileUtils();
  savedPaths_ = files->getSearchPaths();
  // The directories go in front of a copy of the saved paths, and the second insert lands before
  // the first. The order is helpers/, then ui/, then the saved paths, so a test image wins over a
  // game image of the same name.
  std::vector<std::string> paths = savedPaths_;
  paths.insert(paths.begin(), std::string(FARM_TEST_DATA_DIR) + "/ui/");
  paths.insert(paths.begin(), std::string(FARM_TEST_DATA_DIR) + "/helpers/");
  files->setSearchPaths(paths);
  gamekit::resetViewport();
  gamekit::resetShopUI();
  gamekit::setWorldCupRunning(false);
  // start also sets height, which touchAt uses to flip y.
  start(480, 320);
  // Entering the game scene builds the (empty) farm, whose user-data request
  // finds no server here: its error dialog and sounds are not the test's.
  gamekit::resetPopupManager();
  gamekit::clearPlayedEffects();
  // Sounds and HUD calls of the set-up (the HUD opening in the scene's
  // interface layer) are not the test's.
  gamekit::clearPlayedEffects();
  gamekit::resetGui();
  // The grey and highlight programs of the shader service (again after an
  // earlier director dropped the shader cache).
  if (engine2d::CCShaderCache::sharedShaderCache()->programForKey("TKShaderDisableNodeRGBA") ==
      nullptr) {
    // The shaders are loaded only when the disable program is missing. The highlight tests compare
    // node programs against this cache.
    TillKeep::TKShaderCache::shared()->loadAllShader();
  }
}

// height is stored before anything else, so touches flip against the new window even if the GL
// assertion below ends start early.
void HelperSceneTest::start(int width, int h) {
  height = h;
  engine2d::CCEGLView* view = testkit::ensureGLView(width, h);
  ASSERT_TRUE(view->isOpenGLReady());
  // With the design size equal to the window size under exact fit, one design point is one pixel,
  // so test coordinates are window pixels.
  view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(h),
                                engine2d::kResolutionExactFit);
  director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  gamekit::resetGameScene();
  director->runWithScene(TillKeep::TKGameScene::scene());
  // One step lets the director enter the scene. The sheets it preloads on entering are then in the
  // cache to be removed below.
  pump.step();
  // These tests drive the helpers alone: the game's own ticks (bird song,
  // energy refresh) stay off, and the pictures come from the tests' sheets,
  // not from the game's sheets the scene preloads on entering.
  TillKeep::TKGameScene* game = gamekit::gameSceneLayer();
  game->unschedule(schedule_selector(TillKeep::TKGameScene::onEnterFrame));
  game->unschedule(schedule_selector(TillKeep::TKGameScene::onGameTick));
  auto* frames = engine2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  frames->removeSpriteFramesFromFile("seed.plist");
  frames->removeSpriteFramesFromFile("clicktips.plist");
  frames->removeSpriteFramesFromFile("ui.plist");  // the connecting sign's sheet
  // The index is rebuilt after the removals so that it matches the frame cache as it now stands.
  TillKeep::TKTextureController::shared()->reloadFrameIndex();
}

// The step after end lets the director finish before start builds a new one, and start takes the
// new height.
void HelperSceneTest::restartAt(int width, int h) {
  gamekit::resetGameScene();
  engine2d::CCDirector::sharedDirector()->end();
  pump.step();
  start(width, h);
}

// Each touch has id 1 and a flipped y: with height 320, touchAt(10, 300) records y 20. It lives
// until the test's pool is popped.
engine2d::CCTouch* HelperSceneTest::touchAt(float x, float y) {
  auto* touch = new engine2d::CCTouch();
  touch->autorelease();
  touch->setTouchInfo(1, x, static_cast<float>(height) - y);
  return touch;
}

// This runs in reverse of SetUp. The director ends and is stepped, the saved search paths come
// back, and the base TearDown pops the pool last.
void HelperSceneTest::TearDown() {
  gamekit::resetGameScene();
  engine2d::CCDirector::sharedDirector()->end();
  pump.step();
  engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
  HelperTest::TearDown();
}

}  // namespace helpertest
