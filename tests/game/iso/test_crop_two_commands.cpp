// Crop plots against the local server with two commands on one plot before
// either is answered, one of them failing: afterwards the screen shows what a
// new login shows. Also the speed-up's reply: the price the server took
// counts, and a crop ripe on the server meanwhile costs nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IsoServerEnv.h"
#include "Controller/TKWorldCupController.h"
#include "Util/Net/TKNetResult.h"
#include "Model/TKFarm.h"
#include "Support/TKLocalNotification.h"
#include "Util/UIUtil.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/TwoCommands.h"

namespace {

using TillKeep::TKIsoFarm;

const int kCarrot = 320001;  // grows 60 s, speed-up price 1, 2 experience
const int kGrow = 60;

class CropCommands : public isotest::IsoServerTest {
 protected:
  void SetUp() override {
    isotest::IsoServerTest::SetUp();
    // The scene does not run here: the plot's effect and the flights to the
    // HUD run on nodes entered by hand.
    loot = TillKeep::UIUtil::getContainerByTag(kLootLayer);
    if (loot != nullptr && !loot->isRunning()) {
      loot->retain();  // the scene may be made anew meanwhile
      loot->onEnter();
    } else {
      loot = nullptr;
    }
  }
  void TearDown() override {
    for (TKIsoFarm* v : views) {
      if (v->isRunning()) v->onExit();
      v->removeFromParentAndCleanup(true);
      v->release();
    }
    views.clear();
    if (loot != nullptr) {
      loot->removeAllChildrenWithCleanup(true);
      if (loot->isRunning()) loot->onExit();
      loot->release();
    }
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta);
    isotest::IsoServerTest::TearDown();
  }
  bool login() {
    const bool ok = loginAndLoad("dev:crop-two", "crop-two-device");
    syncedDelta = TillKeep::TKGlobalDefine::shared()->getDeltaTime();
    return ok;
  }
  TillKeep::TKFarm* plot(int dataId) { return gamekit::farmModel<TillKeep::TKFarm>(dataId); }
  // The view of plot 1 on the stage (its flights run and land).
  TKIsoFarm* view() {
    TKIsoFarm* v = TKIsoFarm::create();
    v->retain();
    views.push_back(v);
    v->initData(plot(1));
    gamekit::isoStage()->addChild(v);
    if (!v->isRunning()) v->onEnter();
    return v;
  }
  // What the screen shows of the package, the purse and plot 1, once the
  // effects and flights ended.
  std::string figures() {
    gamekit::pumpFrames(300);
    TillKeep::TKFarm* p = plot(1);
    return gamekit::figure("carrots", session()->getItemCountInPackageById(kCarrot)) +
           gamekit::figure("cash", player()->points) + gamekit::figure("exp", player()->exp) +
           gamekit::figure("plant", p != nullptr ? p->plantId : -1) +
           gamekit::figure("plantTime", p != nullptr && p->plantId != 0 ? p->plantTime : 0) +
           gamekit::figure("takes", p != nullptr ? p->state : -1);
  }
  int gameuid() { return player()->gameuid; }
  // The client's clock `seconds` ahead of the server's.
  void clientAhead(int seconds) {
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta - seconds);
  }
  // Plants a carrot on plot 1 and waits until the server agreed.
  void planted(TKIsoFarm* v) {
    const int sent = commandsSeen("building/FarmlandPlant");
    ASSERT_TRUE(v->plantFromPackage(kCarrot));
    ASSERT_TRUE(
        gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandPlant") == sent + 1; }));
    gamekit::pumpFrames(30);
  }
  void harvestNow(TKIsoFarm* v) {
    v->getModel()->setState();
    v->_harvestOne();
  }

  static constexpr int kLootLayer = 2500;  // where the flights to the HUD fly
  std::vector<TKIsoFarm*> views;
  engine2d::CCNode* loot = nullptr;
  int syncedDelta = 0;
};

struct TwoOnAPlot {
  const char* name;
  int which;
};

class CropTwoCommands : public CropCommands, public ::testing::WithParamInterface<TwoOnAPlot> {};

TEST_P(CropTwoCommands, TheScreenShowsWhatTheServerKept) {
  ASSERT_TRUE(login());
  ASSERT_NE(nullptr, plot(1));
  ASSERT_EQ(0, plot(1)->plantId);
  TKIsoFarm* v = view();
  gamekit::TwoCommands two;
  two.screen = [&] { return figures(); };
  two.reload = [&] { return login(); };
  auto plant = [v] { v->plantFromPackage(kCarrot); };
  auto speedUp = [v] { v->speedUpProducing(5); };
  auto harvest = [this, v] { harvestNow(v); };
  switch (GetParam().which) {
    case 0:  // the server's player is below the seed's level
      ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":0}"));
      two.first = plant;
      two.second = speedUp;
      break;
    case 1:  // no cash on the server
      ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
      player()->points = 0;
      two.first = plant;
      two.second = speedUp;
      break;
    case 2:
      two.first = plant;
      two.second = speedUp;
      two.dropSecond = true;
      break;
    case 3:  // ripe only on this screen's clock
      planted(v);
      clientAhead(kGrow + 60);
      two.first = harvest;
      two.second = plant;
      break;
    case 4:
      planted(v);
      ASSERT_TRUE(server.advanceClock(kGrow + 60));
      clientAhead(kGrow + 60);
      ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":0}"));
      two.first = harvest;
      two.second = plant;
      break;
    case 5:
      planted(v);
      two.first = speedUp;
      two.second = harvest;
      break;
    case 6:  // no cash on the server
      planted(v);
      ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
      player()->points = 0;
      two.first = speedUp;
      two.second = harvest;
      break;
    default:
      FAIL() << "no such case";
  }
  EXPECT_TRUE(gamekit::screenMatchesServer(two));
}

INSTANTIATE_TEST_SUITE_P(
    Plot, CropTwoCommands,
    ::testing::Values(TwoOnAPlot{"PlantRefusedThenItsSpeedUpRefused", 0},
                      TwoOnAPlot{"PlantKeptSpeedUpRefused", 1},
                      TwoOnAPlot{"PlantKeptSpeedUpDroppedUnsent", 2},
                      TwoOnAPlot{"HarvestRefusedThenThePlantOnTheEmptiedPlotRefused", 3},
                      TwoOnAPlot{"HarvestKeptThePlantAfterItRefused", 4},
                      TwoOnAPlot{"SpeedUpKeptAtTheServersPriceHarvestKept", 5},
                      TwoOnAPlot{"SpeedUpRefusedTheHarvestAfterItRefused", 6}),
    [](const ::testing::TestParamInfo<TwoOnAPlot>& info) { return std::string(info.param.name); });

// A refused harvest flies no experience and credits none, even when the
// refusal comes after its effect ended.
TEST_F(CropCommands, ARefusedHarvestCreditsNoExperience) {
  ASSERT_TRUE(login());
  TKIsoFarm* v = view();
  planted(v);
  const int exp = player()->exp;
  clientAhead(kGrow + 60);
  harvestNow(v);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return plot(1)->plantId == kCarrot; }));
  gamekit::pumpFrames(300);
  EXPECT_EQ(exp, player()->exp);
}

// A kept harvest credits its experience when the flight lands, and the plot
// stays on the stage.
TEST_F(CropCommands, AKeptHarvestCreditsItsExperienceAndThePlotStays) {
  ASSERT_TRUE(login());
  TKIsoFarm* v = view();
  planted(v);
  const int exp = player()->exp;
  ASSERT_TRUE(server.advanceClock(kGrow + 60));
  clientAhead(kGrow + 60);
  const int sent = commandsSeen("building/FarmlandHarvest");
  harvestNow(v);
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return commandsSeen("building/FarmlandHarvest") == sent + 1; }));
  gamekit::pumpFrames(300);
  EXPECT_EQ(exp + 2, player()->exp);
  EXPECT_EQ(gamekit::isoStage(), v->getParent());
}

// A harvest reply that carries a red card of the football event counts one
// card and flies it to the HUD; a reply without one counts none.
TEST_F(CropCommands, AHarvestReplyWithARedCardCountsIt) {
  ASSERT_TRUE(login());
  TKIsoFarm* v = view();
  auto* cup = TillKeep::TKWorldCupController::shared();
  const struct {
    const char* name;
    bool card;
    int counted;
  } cases[] = {{"card", true, 1}, {"no card", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = cup->getRedCards();
    engine2d::CCDictionary* data = engine2d::CCDictionary::create();
    if (c.card) data->setObject(engine2d::CCString::create("1"), "card");
    engine2d::CCDictionary* reply = engine2d::CCDictionary::create();
    reply->setObject(data, "data");
    const unsigned int flights = loot != nullptr ? loot->getChildrenCount() : 0;
    v->harvestCallBack(TillKeep::TKNetResult::create(0, reply));
    EXPECT_EQ(cup->getRedCards(), before + c.counted);
    if (loot != nullptr) {
      EXPECT_EQ(loot->getChildrenCount(), flights + c.counted);
    }
    gamekit::pumpFrames(120);
  }
}

// A refused seed's reminder goes with it: the next seed asks for one again.
TEST_F(CropCommands, ARefusedPlantWithdrawsItsReminder) {
  ASSERT_TRUE(login());
  TillKeep::TKLocalNotification* notes = TillKeep::TKLocalNotification::shared();
  notes->withdraw("AllCropRipe");
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":0}"));
  TKIsoFarm* v = view();
  ASSERT_TRUE(v->plantFromPackage(kCarrot));
  EXPECT_EQ(1, notes->getNotifyCount("AllCropRipe"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return plot(1)->plantId == 0; }));
  EXPECT_EQ(0, notes->getNotifyCount("AllCropRipe"));
}

// The speed-up's reply: the screen takes the price the server charged.
TEST_F(CropCommands, ASpeedUpCostsWhatTheServerCharged) {
  struct {
    const char* name;
    int offered;
    int serverAhead;  // seconds the server's clock runs ahead of the screen's
    int charged;
  } cases[] = {
      {"offered above the price", 5, 0, 1},
      {"ripe on the server meanwhile", 5, kGrow + 60, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(login());
    TKIsoFarm* v = view();
    if (plot(1)->plantId == 0) {
      planted(v);
    }
    if (c.serverAhead > 0) {
      ASSERT_TRUE(server.advanceClock(c.serverAhead));
    }
    const int cash = player()->points;
    const int sent = commandsSeen("building/FarmlandSpeedUp");
    v->speedUpProducing(c.offered);
    EXPECT_EQ(cash - c.offered, player()->points);  // shown at once
    ASSERT_TRUE(gamekit::pumpUntil(
        [&] { return commandsSeen("building/FarmlandSpeedUp") == sent + 1; }));
    ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash - c.charged; }));
    EXPECT_TRUE(plot(1)->isReadyToHarvest());
    harvestNow(v);  // the next case plants again
    gamekit::pumpFrames(300);
  }
}

}  // namespace
