// The developer panel's tree, pasture and event-tree actions: placing on the
// local game server's farm and adding a cow through the pasture's drop.

#include <gtest/gtest.h>

#include "Dev/TKDevPanel.h"
#include "Model/TKFruit.h"
#include "Model/TKModelRows.h"
#include "Model/TKPasture.h"
#include "TreesTestEnv.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"

namespace {

class DevPanelTrees : public treestest::ServerTest {};

TEST_F(DevPanelTrees, PlantsATreeOnTheServersFarm) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(TillKeep::TKDevPanel::run("Trees", "Plant a ripe apple tree"));
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    for (const auto& r : server.captured())
      if (r.target == "/control/place") return true;
    return false;
  }));
  // The server has the request once it is captured, and stores the tree
  // right after: a login shortly later finds it.
  auto treesAfterLogin = [&] {
    if (!login()) return -1;
    int trees = 0;
    engine2d::CCArray* list = treestest::player()->entityList;
    for (unsigned int i = 0; i < list->count(); ++i) {
      trees += dynamic_cast<TillKeep::TKFruit*>(list->objectAtIndex(i)) != nullptr ? 1 : 0;
    }
    return trees;
  };
  int trees = treesAfterLogin();
  for (int attempt = 0; attempt < 20 && trees == 0; ++attempt) {
    gamekit::pumpFrames(10);
    trees = treesAfterLogin();
  }
  EXPECT_EQ(1, trees);
}

TEST_F(DevPanelTrees, AddsACowThroughThePasturesDrop) {
  ASSERT_TRUE(login());
  TillKeep::TKPasture* model = TillKeep::TKPasture::create();
  model->itemId = 250001;
  model->dataId = 77;
  model->buildingRow = TillKeep::TKModelRows::building(250001);
  TillKeep::TKIsoPasture* pasture = TillKeep::TKIsoPasture::create();
  pasture->initData(model);
  pasture->initSkin();
  gamekit::isoStage()->getBuildingLayer()->addChild(pasture);
  treestest::player()->level = 10;
  ASSERT_TRUE(TillKeep::TKDevPanel::run("Pastures", "Add a cow to the first pasture"));
  EXPECT_EQ(1, pasture->getAnimalCount());
  EXPECT_EQ("10002:0", model->feedInfo);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == 1; }));
  gamekit::pumpFrames(10);  // no such pasture on the server: the cow goes again
  EXPECT_EQ(0, pasture->getAnimalCount());
  pasture->removeFromParentAndCleanup(true);
}

}  // namespace
