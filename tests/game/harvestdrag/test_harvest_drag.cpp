// A ripe plot's tap menu offers the harvest tool; dragged over the plot it
// harvests at once, the crop goes to the package and the harvest reaches
// the local game server.

#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoFarm.h"
#include "game/stage/StageTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCPoint;
using engine2d::extension::CCControlButton;
using TillKeep::ClickTips;

namespace {

class HarvestDrag : public stagetest::StageTest {
 protected:
  // Each step clears a singleton that the tap menu or the tool drag leaves set. Popups are reset,
  // then the menu is closed, its entity is forgotten and its popup purged. Next the cursor is
  // removed and the drag flag cleared. The stage is torn down only after that, so nothing still
  // points at the plot when the scene goes.
  void TearDown() override {
    gamekit::resetPopupManager();
    if (ClickTips* m = ClickTips::peek()) {
      m->close();
      if (m->getEntity() != nullptr) m->forgetEntity(m->getEntity());
      m->purgePopup();
    }
    TillKeep::CursorController::shared()->removeCursor();
    TillKeep::UIUtil::setCursorDragging(false);
    StageTest::TearDown();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
};

TEST_F(HarvestDrag, TheHarvestToolDraggedOverARipePlotHarvestsIt) {
  // The local server lives for the whole test, and the harvest request is looked for in its
  // captured requests at the end.
  gamekit::ScopedGameServer local;
  ASSERT_TRUE(local.started());
  gamekit::FarmServer& server = local.server;
  session()->useGuide1 = 0;
  me()->level = 10;
  // The package is created only when the session has none, and it is retained so that it outlives
  // the autorelease pool.
  if (session()->cropPackage == nullptr) {
    session()->cropPackage = engine2d::CCDictionary::create();  // the session's own
    session()->cropPackage->retain();
  }
  // This zeroes the crop by adding its negative, so a count of 3 gets -3. The later expectation of
  // 2 then counts this harvest alone.
  session()->updatePackageItemCountById(320001, -session()->getItemCountInPackageById(320001));
  // MaxReset puts the saved seedMax back on every exit from the test, including the early return
  // of a failed ASSERT.
  const int savedMax = me()->seedMax;
  me()->seedMax = 100;
  struct MaxReset {
    TillKeep::TKPlayer* player;
    int value;
    ~MaxReset() { player->seedMax = value; }
  } maxReset{me(), savedMax};

  auto* model = TillKeep::TKFarm::create();
  model->isoX = 40;
  model->isoY = 30;
  model->itemId = 220001;
  model->dataId = 5;
  model->placeTime = 1;
  model->buildingRow = TillKeep::TKModelRows::building(220001);
  model->plantId = 320001;
  // The plot's model sits at grid (40, 30) on the 2 x 2 farmland row, and its crop was planted
  // 1000 s before now.
  model->plantTime = TillKeep::CommUtil::getCurrentTime() - 1000;  // a 60 s carrot: ripe
  TillKeep::TKIsoFarm* plot = TillKeep::TKIsoFarm::create();
  plot->initData(model);
  model->setState();
  plot->setPositionByModel();  // the skin's box starts where the view stands
  plot->initSkin();
  stage->getBuildingLayer()->addChild(plot);
  ASSERT_TRUE(model->isReadyToHarvest());
  // The stage is shifted by the target minus the point's current world place. If (41, 31) stands
  // at (600, 400), the stage moves by (-88, -16), which puts the point at (512, 384).
  const CCPoint corner = stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(41, 31));
  stage->setPosition(stage->getPosition() + CCPoint(512, 384) - corner);
  frames(1);

  // Touches take y from the top, as the button's height - bw.y below shows, so this lands on GL
  // (512, 384), the plot's point.
  const CCPoint at(512, static_cast<float>(height) - 384);
  touchDown(1, at.x, at.y);
  touchUp(1, at.x, at.y);
  frames(1);
  ClickTips* m = ClickTips::peek();
  ASSERT_NE(nullptr, m);
  ASSERT_EQ(plot, m->getEntity());
  EXPECT_EQ((std::vector<std::string>{"220001_harvest"}), m->getToolIds());
  EXPECT_EQ((std::vector<int>{1}), m->getToolKinds());
  // The button's position is turned into world space through its parent, then flipped into touch
  // y.
  auto* button = static_cast<CCControlButton*>(m->getActiveButtons()->objectAtIndex(0));
  const CCPoint bw = button->getParent()->convertToWorldSpace(button->getPosition());
  // The finger is pressed on the button and not lifted. That alone makes the cursor controller's
  // current tool a GameTool of kind 1.
  touchDown(2, bw.x, static_cast<float>(height) - bw.y);
  auto* tool = dynamic_cast<TillKeep::GameTool*>(
      TillKeep::CursorController::shared()->getCurrentTool());
  ASSERT_NE(nullptr, tool);
  EXPECT_EQ(1, tool->kind);
  // The finger comes down onto the plot from above.
  touchMove(2, at.x, at.y - 60);
  touchMove(2, at.x, at.y);
  // The harvest happens on the move, before the finger lifts: the plant is gone and the package
  // holds 2.
  EXPECT_EQ(0, model->plantId);
  EXPECT_EQ(2, session()->getItemCountInPackageById(320001));
  touchUp(2, at.x, at.y);
  // The request reaches the server later than the drag, so the captured commands are polled until
  // one is the harvest command.
  EXPECT_TRUE(gamekit::pumpUntil([&] {
    for (const auto& request : server.captured()) {
      for (const auto& seen : request.commands) {
        if (seen == "building/FarmlandHarvest") return true;
      }
    }
    return false;
  }));
  frames(500, 0.02);  // the harvest effect and the flights end
}

}  // namespace
