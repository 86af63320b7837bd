// A tap on the tool shed's roof on the played farm: the late-game farm
// through the real start, the map moved so the shed stands in the middle of
// the window, the tap entered through the GL view. The animal zone's
// railings stand beside the shed with display boxes far larger than the
// pieces they draw; the tap must still reach the shed and open the
// merchant board.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/LiveGame.h"
#include "gamekit/PopupKit.h"
#include "testkit/TouchInput.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using TillKeep::TKGameController;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kToolShed = 200019;

class ToolShedTap : public gamekit::LiveGameTest {
 protected:
  void SetUp() override {
    gamekit::FarmServer::Options options;
    options.seed = std::string(FARM_SOURCE_DIR) + "/server/latefarm_seed.json";
    startLiveGame(options, kWidth, kHeight);
  }
  TillKeep::TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }
  TillKeep::TKIsoEntity* building(int id) {
    engine2d::CCArray* views = stage()->getBuildingLayer()->getChildren();
    for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
      auto* view = dynamic_cast<TillKeep::TKIsoUnmoveable*>(views->objectAtIndex(i));
      if (view != nullptr && view->getModel() != nullptr && view->getBuildingId() == id) {
        return view;
      }
    }
    return nullptr;
  }
  // The window rectangle of the shed's picture.
  static CCRect pictureOf(TillKeep::TKIsoEntity* view, int id) {
    CCNode* image = view->getSkin() != nullptr ? view->getSkin()->getChildByTag(id) : nullptr;
    if (image == nullptr) return CCRect();
    const engine2d::CCSize size = image->getContentSize();
    return engine2d::CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height),
                                                image->nodeToWorldTransform());
  }
  void tap(const CCPoint& at) {
    for (auto phase : {testkit::TouchPhase::kBegin, testkit::TouchPhase::kEnd}) {
      testkit::sendTouch(director->getOpenGLView(), phase, at.x, at.y, 1,
                         static_cast<float>(kHeight));
      pump.step();
    }
  }
};

TEST_F(ToolShedTap, ARoofTapOpensTheMerchantBoard) {
  TillKeep::TKTextureController::shared()->init();
  TillKeep::TKLoadingScene* loading = TillKeep::TKLoadingScene::create();
  director->runWithScene(loading);
  if (loading->getProgressBar() == nullptr) loading->doFirstTimeInit();
  pump.step();
  TillKeep::NotifyUtil::shared()->postNotification("channelLoginSucc",
                                                   engine2d::CCString::create("late-player"));
  ASSERT_TRUE(framesUntil([&] { return inGameScene(); }, 120));
  ASSERT_TRUE(framesUntil([&] {
    TillKeep::TKIsoEntity* shed = stage() != nullptr ? building(kToolShed) : nullptr;
    return shed != nullptr && shed->isSkinInitialized() && pictureOf(shed, kToolShed).size.width > 0;
  }));
  TillKeep::TKIsoEntity* shed = building(kToolShed);

  // The map moved as a drag would move it: the shed's picture in the middle.
  const CCRect before = pictureOf(shed, kToolShed);
  CCNode* moved = stage();
  CCNode* parent = moved->getParent();
  ASSERT_NE(parent, nullptr);
  moved->setPosition(moved->getPosition() +
                     parent->convertToNodeSpace(CCPoint(kWidth / 2.0f, kHeight / 2.0f)) -
                     parent->convertToNodeSpace(CCPoint(before.getMidX(), before.getMidY())));
  pump.step(5);
  const CCRect picture = pictureOf(shed, kToolShed);
  ASSERT_NEAR(picture.getMidX(), kWidth / 2.0f, 2.0f);
  ASSERT_TRUE(shed->isVisible());

  // The roof: high in the picture, above the footprint.
  const CCPoint roof(picture.getMidX(), picture.getMinY() + 0.8f * picture.size.height);
  const CCPoint onStage = stage()->convertToNodeSpace(roof);
  TillKeep::TKIsoEntity* found = stage()->getObjectByPoint(onStage.x, onStage.y);
  EXPECT_EQ(found, shed) << "found item "
                         << (found != nullptr && found->getModel() != nullptr
                                 ? found->getModel()->itemId
                                 : 0);
  tap(roof);
  framesUntil([] { return gamekit::currentPopup() != nullptr; }, 5);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKMerchantsUI::shared());
}

}  // namespace
