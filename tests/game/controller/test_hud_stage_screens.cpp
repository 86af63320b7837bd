// The HUD over the real game scene after a login against the local game
// server, at 960 x 640 and 1136 x 640, written as PNGs under the test output
// directory for review ("hud_stage_960x640.png", "hud_stage_1136x640.png").
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "ControllerTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKPopup.h"
#include "View/Scene/TKGameScene.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

namespace {

using controllertest::GameControllerTest;
using controllertest::NotificationCounter;
using namespace engine2d;

class HudStageScreens : public GameControllerTest {
 protected:
  void shoot(int width, int height, const std::string& name) {
    CCEGLView* view = testkit::ensureGLView(width, height);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(kCCDirectorProjection2D);
    startServer();
    // The game's resources behind the server's settings list.
    auto* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
    TillKeep::TKTextureController::shared()->init();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
    NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
    TillKeep::TKGameController::shared()->setIsFirstLoading(false);
    TillKeep::TKGameController::shared()->relogin(true);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
    // Dialogs are scaled from the 1024 x 768 design to this window (the
    // popup manager of this process was made before the window was).
    TillKeep::TKPopup::setPopupScale(std::min(width / 1024.0f, height / 768.0f));
    // The game's own scene, made in this GL context; its interface layer
    // shows the HUD when it enters.
    gamekit::resetContainers();
    gamekit::gameSceneLayer();
    CCScene* scene = TillKeep::TKGameScene::scene();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    pump_.step(3);
    TillKeep::Gui* hud = TillKeep::Gui::shared();
    ASSERT_NE(hud->getDisplyObject(), nullptr);
    ASSERT_EQ(hud->getDisplyObject()->getParent(), gamekit::uiLayer());
    TillKeep::NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
    pump_.step(10);
    // The player's values from the server's seed farm.
    TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
    auto* coins = dynamic_cast<CCLabelTTF*>(hud->getMember("coinNumTxt"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(std::string(coins->getString()), std::to_string(player->coin));

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    scene->visit();
    kmGLPopMatrix();
    std::error_code ec;
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR, ec);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name;
    const std::vector<uint8_t> pixels = testkit::readPixels(0, 0, width, height);
    ASSERT_TRUE(testkit::writePng(path, width, height, pixels));
    // The HUD's corners are drawn where the fitting put them: the top-left
    // group sits 100 points under the top edge.
    const TillKeep::Gui* shown = hud;
    const float rate = shown->getResolutionRateValue();
    EXPECT_NEAR(hud->getMember("m_topLeftLayer")->getPositionY(), height - 100 * rate, 0.01);
    // The HUD is not scaled as the dialogs are: the bottom-right group's
    // origin is the window's right edge.
    CCNode* bottomRight = hud->getMember("m_bottomRightLayer");
    const CCPoint corner =
        bottomRight->getParent()->convertToWorldSpace(bottomRight->getPosition());
    EXPECT_NEAR(corner.x, width, 0.5);
    std::printf("HUD over the stage: %s\n", path.c_str());
    director->end();
    pump_.step();
  }

  testkit::FramePump pump_;
};

TEST_F(HudStageScreens, At960x640) { shoot(960, 640, "hud_stage_960x640.png"); }
TEST_F(HudStageScreens, At1136x640) { shoot(1136, 640, "hud_stage_1136x640.png"); }

}  // namespace
