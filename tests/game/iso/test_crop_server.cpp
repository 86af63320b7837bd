// Crop plots against the local game server: a seed planted from the
// package, the game closed and started again after the crop's grow time,
// the ripe crop harvested, the package and the server agreeing.

#include <gtest/gtest.h>

#include "Controller/TKGameObjectManager.h"
#include "IsoTestEnv.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "Controller/TKHitAnimalMananger.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoHitAnimal.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using TillKeep::TKNetDefault;

namespace {

class Replies : public CCObject {
 public:
  void onSuccess(CCObject* result) {
    auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
    last = r != nullptr ? r->getResultData() : nullptr;
    CC_SAFE_RETAIN(last);
    ++answers;
  }
  void onFail(CCObject*) { ++answers; }
  ~Replies() override { CC_SAFE_RELEASE(last); }
  CCDictionary* last = nullptr;
  int answers = 0;
};

class CropServer : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());  // the harvest effect's skeleton
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKDatabaseDefault::purgeShared();
    TillKeep::TKDBLocalXMLParser::purgeShared();
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "ios";
    TKNetDefault::clear();
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(server.start(options));
    server.useAsGameServer();
    TillKeep::TKStaticData::shared();
    TillKeep::TKNetController::shared();
    engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
  }
  void TearDown() override {
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKHttpClient::destroyInstance();
    TillKeep::TKSigningKey::setKeyFilePath("");
    TillKeep::TKStaticData::purgeShared();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    IsoTest::TearDown();
  }

  // Logs in (a new farm the first time) and loads the farm into the model.
  bool login() {
    // A fresh start of the game: the next reply sets the server clock.
    gamekit::resetGameController();
    TillKeep::TKGameObjectManager::shared()->reset();
    TKNetDefault::setStringValueForKey("uid", "dev:crop-player");
    TKNetDefault::setIntValueForKey("authcode", 0);
    Replies* replies = new Replies();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", "crop-device");
    attach(command, replies);
    command->doSend();
    const bool answered = gamekit::pumpUntil([&] { return replies->answers > 0; });
    CCDictionary* data = replies->last;
    auto* login =
        data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("login")) : nullptr;
    auto* loadgame =
        data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("loadgame")) : nullptr;
    const bool ok = answered && login != nullptr && loadgame != nullptr;
    if (ok) {
      TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
      TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
      player()->setData(login);
      session()->setLoginData(login);
      player()->initBuildings(loadgame);
      session()->setLoadGameData(loadgame);
    }
    replies->release();
    return ok;
  }
  static void attach(TillKeep::TKNetCommand* command, Replies* replies) {
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(Replies::onSuccess), nullptr));
    command->setFailCallback(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(Replies::onFail), nullptr));
  }
  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKFarm* plot(int dataId) {
    engine2d::CCArray* list = player()->entityList;
    for (unsigned int i = 0; i < list->count(); ++i) {
      auto* farm = dynamic_cast<TillKeep::TKFarm*>(list->objectAtIndex(i));
      if (farm != nullptr && farm->dataId == dataId) return farm;
    }
    return nullptr;
  }
  int commandsSeen(const std::string& name) {
    int n = 0;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands) n += seen == name ? 1 : 0;
    return n;
  }

  gamekit::FarmServer server;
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
