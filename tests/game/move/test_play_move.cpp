// Played as a person would against the local game server: buy a crop plot,
// hold it and drag it, turn it while it is lifted; a refused purchase and a
// failed move leave the farm as the server has it; visit a friend from the
// friend list and come home with Escape. The developer panel offers none of
// these. Screenshots of each step go to the test output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKInputController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanel.h"
#include "Dev/TKDevPanelMove.h"
#include "Dev/TKDevPanelWindow.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "MoveTestEnv.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "testkit/Pixels.h"

using TillKeep::TKDevPanelWindow;
using TillKeep::TKGameController;

namespace movetest {
namespace {

TKGameController* controller() { return TKGameController::shared(); }
TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }

class PlayMove : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:move-play"));
    // The own farm on the stage: its crop plots (the rest of the world is
    // built by the world's own code).
    engine2d::CCArray* models = player()->entityList;
    for (unsigned int i = 0; i < models->count(); ++i) {
      auto* model = dynamic_cast<TillKeep::TKEntity*>(models->objectAtIndex(i));
      if (model == nullptr || model->buildingRow == nullptr ||
          model->buildingRow->type != "farmland") {
        continue;
      }
      TillKeep::TKIsoFarm* plot = TillKeep::TKIsoFarm::create();
      plot->initData(model);
      plot->initSkin();
      plot->setPositionByModel();
      place(plot);
    }
    game->getmapViewLayer()->scrollTo(
        TillKeep::UIUtil::moveToCenterPostion(TillKeep::TKMap::gridToOpengl(21, 17)), nullptr,
        false);
    frames(2);
  }
  void TearDown() override {
    if (TKDevPanelWindow::current() != nullptr) TKDevPanelWindow::toggle();
    TillKeep::devPanelSelect(nullptr);
    ServerMoveTest::TearDown();
  }
  // Lifts `entity` as a held finger does, drags it by whole cells and lets
  // go (a tap elsewhere); `turn` presses the lifted object's turn button
  // first.
  bool dragBy(TillKeep::TKIsoEntity* entity, int dx, int dy, bool turn = false) {
    if (!stage->liftForMove(entity)) return false;
    if (turn) {
      entity->rotate();
      controller()->doRotateCmd(entity);
    }
    TillKeep::TKEntity* model = entity->getModel();
    entity->setPosition(TillKeep::TKMap::gridToOpengl(model->isoX + dx, model->isoY + dy));
    stage->forceStopMoveEntity();
    return true;
  }
  std::string shot(const std::string& tag) {
    frames(3);
    const std::string path = testkit::dumpFramebuffer(tag);
    EXPECT_FALSE(path.empty());
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }
  bool settled() {
    return gamekit::pumpUntil([] { return controller()->getBuyingEntityArr()->count() == 0; });
  }
};

TEST_F(PlayMove, BuyMoveTurnRefusalsVisitAndHome) {
  TillKeep::TKDevPanel::clear();
  shot("farm");
  // The window lists the groups; the shop, not the panel, sells objects, and
  // moving, turning and visiting are played on the farm and the friend list.
  ASSERT_TRUE(TKDevPanelWindow::toggle(ui));
  const auto rows = TKDevPanelWindow::current()->rowTexts();
  ASSERT_FALSE(rows.empty());
  for (const char* gone : {"[Buy decoration]", "[Buy]", "[Move]", "[Visit]"}) {
    EXPECT_EQ(std::find(rows.begin(), rows.end(), gone), rows.end()) << gone;
  }
  shot("panel");
  TKDevPanelWindow::toggle();
  EXPECT_EQ(TKDevPanelWindow::current(), nullptr);

  // Buy a crop plot: it stands at once, the server gives it data id 4.
  const int coins = player()->coin;
  ASSERT_TRUE(TillKeep::devPanelBuy(220001, nullptr));
  TillKeep::TKIsoEntity* plot = TillKeep::devPanelSelected();
  ASSERT_NE(plot, nullptr);
  plot->retain();
  EXPECT_EQ(plot->getParent(), stage->getBuildingLayer());
  EXPECT_FALSE(plot->getIsDrawGrid());  // a purchase stands unmarked
  ASSERT_TRUE(settled());
  EXPECT_EQ(plot->getModel()->dataId, 5);
  EXPECT_EQ(serverEntry(5, "iso_x"), std::to_string(plot->getModel()->isoX));
  EXPECT_LT(player()->coin, coins);
  EXPECT_EQ(serverLogin("coin"), std::to_string(player()->coin));
  shot("bought");

  // Move it one cell and turn it: the server follows.
  const int x = plot->getModel()->isoX;
  ASSERT_TRUE(dragBy(plot, 1, 0));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "iso_x") == std::to_string(x + 1); }));
  ASSERT_TRUE(dragBy(plot, 0, 0, true));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "direction") == "1"; }));
  shot("moved-turned");

  // A move the server never gets (the connection fails) comes back.
  ASSERT_TRUE(server.setFaults(R"([{"kind":"5xx","count":1,"command":"building/Move"}])"));
  ASSERT_TRUE(dragBy(plot, 0, 1));
  EXPECT_EQ(plot->getModel()->isoY, std::stoi(serverEntry(5, "iso_y")) + 1);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return std::to_string(plot->getModel()->isoY) == serverEntry(5, "iso_y"); }));
  EXPECT_EQ(std::to_string(plot->getModel()->isoX), serverEntry(5, "iso_x"));
  gamekit::resetPopupManager();
  shot("move-failed");

  // A purchase the server refuses (locked at this level) is taken back.
  const int before = player()->coin;
  const unsigned int onStage = stage->getBuildingLayer()->getChildrenCount();
  ASSERT_TRUE(TillKeep::devPanelBuy(290005, nullptr));
  EXPECT_EQ(stage->getBuildingLayer()->getChildrenCount(), onStage + 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(stage->getBuildingLayer()->getChildrenCount(), onStage);
  EXPECT_EQ(player()->coin, before);
  EXPECT_EQ(serverLogin("coin"), std::to_string(before));
  gamekit::resetPopupManager();
  shot("purchase-refused");

  // The friend list loads; its first friend's cell visits; Escape on the
  // friend's farm goes home.
  controller()->doLoadFriendData(true);
  ASSERT_TRUE(gamekit::pumpUntil([] { return controller()->getIsFriendListLoaded(); }));
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  ASSERT_NE(session->gameFriendList, nullptr);
  ASSERT_GT(session->gameFriendList->count(), 0u);
  auto* friendly = dynamic_cast<TillKeep::TKPlayer*>(session->gameFriendList->objectAtIndex(0));
  ASSERT_NE(friendly, nullptr);
  controller()->visitNeighbor(friendly->gameuid, friendly->uid, false);
  ASSERT_TRUE(gamekit::pumpUntil([] { return controller()->isVisitFriendHome(); }));
  EXPECT_FALSE(controller()->isLoadingWorld());
  gamekit::featureCalls().clear();
  TillKeep::TKInputController::shared()->keyBackClicked();
  const auto calls = gamekit::featureCalls().calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "TKGameController::loadWorld(1,0)"), calls.end());
  plot->release();
}

TEST_F(PlayMove, LettingGoWhereItStoodSendsNoMove) {
  // The seed farm's sugar mill (3x3 at (28, 24)) has its far corner on the
  // road's band, where the server lets nothing new stand: a move to its own
  // cell would be refused there.
  TillKeep::TKEntity* model = player()->getBuilding(4);
  ASSERT_NE(model, nullptr);
  TillKeep::TKIsoWorkshop* mill = TillKeep::TKIsoWorkshop::create();
  mill->initData(model);
  mill->initSkin();
  mill->setPositionByModel();
  place(mill);
  // The seed farm's first crop plot, 2x2 at (20, 20).
  TillKeep::TKIsoEntity* plot = nullptr;
  engine2d::CCArray* onStage = stage->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; plot == nullptr && i < onStage->count(); ++i) {
    auto* view = dynamic_cast<TillKeep::TKIsoFarm*>(onStage->objectAtIndex(i));
    if (view != nullptr && view->getModel() != nullptr && view->getModel()->dataId == 1) {
      plot = view;
    }
  }
  ASSERT_NE(plot, nullptr);
  const int plotX = plot->getModel()->isoX, plotY = plot->getModel()->isoY;

  // Lifted and let go where they stood: nothing moved, nothing is sent.
  ASSERT_TRUE(dragBy(plot, 0, 0));
  ASSERT_TRUE(dragBy(mill, 0, 0));
  // Turned while lifted and let go in place: only the turn goes out, and
  // the server takes it.
  ASSERT_TRUE(dragBy(mill, 0, 0, true));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(4, "direction") == "1"; }))
      << commandLog();
  frames(10);
  EXPECT_EQ(commandsRun("building/Move"), 0) << commandLog();
  EXPECT_EQ(commandsRun("building/Rotate"), 1) << commandLog();
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ((std::pair<int, int>(model->isoX, model->isoY)), (std::pair<int, int>(28, 24)));
  EXPECT_EQ(model->direction, "1");
  EXPECT_EQ((std::pair<int, int>(plot->getModel()->isoX, plot->getModel()->isoY)),
            (std::pair<int, int>(plotX, plotY)));

  // A real move still goes out once.
  ASSERT_TRUE(dragBy(plot, 0, -1));
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return serverEntry(plot->getModel()->dataId, "iso_y") == std::to_string(plotY - 1); }))
      << commandLog();
  EXPECT_EQ(commandsRun("building/Move"), 1) << commandLog();
}

}  // namespace
}  // namespace movetest
