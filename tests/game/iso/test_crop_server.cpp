// Crop plots against the local game server: a seed planted from the
// package, the game closed and started again after the crop's grow time,
// the ripe crop harvested, the package and the server agreeing.

#include <gtest/gtest.h>

#include "Controller/TKGameObjectManager.h"
#include "IsoServerEnv.h"
#include "IsoTestEnv.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Controller/TKHitAnimalMananger.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoHitAnimal.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCDictionary;

namespace {

class CropServer : public isotest::IsoServerTest {
 protected:
  // Logs in (a new farm the first time) and loads the farm into the model.
  bool login() { return loginAndLoad("dev:crop-player", "crop-device"); }
  TillKeep::TKFarm* plot(int dataId) { return gamekit::farmModel<TillKeep::TKFarm>(dataId); }
};

TEST_F(CropServer, PlantedCropIsRipeAfterARestartAndHarvestsTwo) {
  ASSERT_TRUE(login());
  const int carrots = session()->getItemCountInPackageById(320001);
  ASSERT_GT(carrots, 0);

  TillKeep::TKIsoFarm* view = TillKeep::TKIsoFarm::create();
  ASSERT_NE(nullptr, plot(1));
  view->initData(plot(1));
  ASSERT_TRUE(view->plantFromPackage(320001));
  EXPECT_EQ(carrots - 1, session()->getItemCountInPackageById(320001));
  EXPECT_EQ(TillKeep::TKEntity::kProducing, plot(1)->getBuildState());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandPlant") == 1; }));
  gamekit::pumpFrames(10);
  // Not ripe yet: no harvest.
  view->_harvestOne();
  EXPECT_EQ(0, commandsSeen("building/FarmlandHarvest"));
  view->dispose();

  // Hours later the game starts again.
  ASSERT_TRUE(server.advanceClock(3 * 3600));
  ASSERT_TRUE(login());
  EXPECT_EQ(carrots - 1, session()->getItemCountInPackageById(320001));
  TillKeep::TKIsoFarm* again = TillKeep::TKIsoFarm::create();
  ASSERT_NE(nullptr, plot(1));
  again->initData(plot(1));
  plot(1)->setState();
  ASSERT_TRUE(plot(1)->isReadyToHarvest());
  EXPECT_EQ(5, again->getFarmStatueCacheKey());
  again->_harvestOne();
  EXPECT_EQ(carrots + 1, session()->getItemCountInPackageById(320001));
  EXPECT_EQ(TillKeep::TKEntity::kWaitingToProduce, plot(1)->getBuildState());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandHarvest") == 1; }));
  gamekit::pumpFrames(10);
  // The server agrees: a new login finds the same count.
  again->dispose();
  ASSERT_TRUE(login());
  EXPECT_EQ(carrots + 1, session()->getItemCountInPackageById(320001));
  EXPECT_EQ(0, plot(1)->plantId);
}

TEST_F(CropServer, RefusedCommandsRollBackOnScreen) {
  ASSERT_TRUE(login());
  const int carrots = session()->getItemCountInPackageById(320001);

  // The screen thinks a crop is ripe that the server still grows.
  TillKeep::TKIsoFarm* view = TillKeep::TKIsoFarm::create();
  view->initData(plot(1));
  ASSERT_TRUE(view->plantFromPackage(320001));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandPlant") == 1; }));
  gamekit::pumpFrames(10);
  const int planted = plot(1)->plantTime;
  plot(1)->plantTime -= 3600;
  plot(1)->setState();
  ASSERT_TRUE(plot(1)->isReadyToHarvest());
  view->_harvestOne();
  EXPECT_EQ(carrots + 1, session()->getItemCountInPackageById(320001));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandHarvest") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return plot(1)->plantId == 320001; }));
  EXPECT_EQ(carrots - 1, session()->getItemCountInPackageById(320001));
  EXPECT_EQ(planted - 3600, plot(1)->plantTime);
  view->dispose();

  // Planting on a plot the server knows is planted: the seed comes back.
  TillKeep::TKIsoFarm* other = TillKeep::TKIsoFarm::create();
  TillKeep::TKFarm* busy = plot(2);
  ASSERT_NE(nullptr, busy);
  busy->plantId = 0;
  busy->productRow = nullptr;
  other->initData(busy);
  busy->setState();
  ASSERT_TRUE(other->plantFromPackage(320001));
  EXPECT_EQ(carrots - 2, session()->getItemCountInPackageById(320001));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandPlant") == 2; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return busy->plantId == 0; }));
  EXPECT_EQ(carrots - 1, session()->getItemCountInPackageById(320001));
  other->dispose();
}

}  // namespace

namespace {

// A pest hit dead: its reward goes into the package as it flies, and the
// claim goes to the server; a reward the server never gave is refused and
// taken out of the package again.
TEST_F(CropServer, AClaimTheServerRefusesTakesThePestRewardBack) {
  ASSERT_TRUE(login());
  player()->level = 6;
  const int tickets = session()->getItemCountInPackageById(100026);
  TillKeep::TKHitAnimalMananger* pests = TillKeep::TKHitAnimalMananger::shared();
  TillKeep::TKHitAnimalMananger::setRandomSource([] { return 0.0f; });  // two hits
  isotest::CountingView* host = isotest::CountingView::create();
  host->initData(isotest::model(10, 20, isotest::buildingRow(2, 2)));
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(engine2d::CCString::create("1"), "100026");
  pests->addAnimal(host, reward);
  ASSERT_EQ(pests->getLiveAnimals().size(), 1u);
  TillKeep::TKIsoHitAnimal* pest = pests->getLiveAnimals().begin()->second;
  pest->onClick();
  pest->moveCB();
  pest->onClick();
  pest->animationCB(nullptr);  // the "Dead" animation ended
  EXPECT_EQ(tickets + 1, session()->getItemCountInPackageById(100026));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("reward/GetRandomReward") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return session()->getItemCountInPackageById(100026) == tickets; }));
  pests->reset();
  TillKeep::TKHitAnimalMananger::setRandomSource(nullptr);
  host->dispose();
}

}  // namespace
