// The circus: its state (the count of the boxes' cycle, the free first box
// and its level rule), the treasure-box record, and against the local game
// server the hub's locks, the animal boxes (free once, paid, a full house
// refused before anything is paid, a refusal taken back) and the treasure
// boxes (prices, states, the collection).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKCircusManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTreasureController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookCell2.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Circus/TKCircusLayer.h"
#include "View/Dlg/SpeTree/TKSpeTreePop.h"
#include "View/Dlg/TKNewBox/TKNewBoxLayer.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusItem.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/doubles/ServiceDialogs.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace {



using namespace engine2d;
using namespace TillKeep;

// Shorthands for the singletons these tests read and reset between cases.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKTreasureController* treasure() { return TKTreasureController::share(); }
TKCircusManager* circus() { return TKCircusManager::shared(); }

// Gives "" for a missing key instead of a null pointer, so a missing text shows up as an empty()
// string in the checks below.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

// A treasure or circus record; a null argument leaves its key out, and the tests use that to build
// records without "boxDetail".
CCDictionary* record(const char* detail, const char* lastOpenType = nullptr) {
  CCDictionary* d = CCDictionary::create();
  if (detail != nullptr) d->setObject(CCString::create(detail), "boxDetail");
  if (lastOpenType != nullptr) d->setObject(CCString::create(lastOpenType), "lastOpenType");
  return d;
}

// The treasure controller is a singleton; this returns it to no rewards, not started, no monkey
// and a last open type of 1 before and after each use.
void resetTreasure() {
  treasure()->clearRewardData();
  treasure()->Start = false;
  treasure()->OpenMonkey = false;
  treasure()->LastOpenType = 1;
}

// -- the treasure record -----------------------------------------------------------

TEST(TreasureRecord, BoxDetailsGiveTheGamesStates) {
  struct Case {
    const char* name;
    const char* before;  // the record read first
    const char* detail;
    std::vector<std::string> entries;
    bool start, monkey;
    int next;
  } cases[] = {
      {"empty keeps the list", "100021:500", "", {"100021:500"}, false, false, 2},
      {"start keeps the list", "100021:500", "start", {"100021:500"}, true, false, 1},
      {"two rewards", nullptr, "100021:500,100022:5", {"100021:500", "100022:5"}, false, false, 3},
      {"the monkey", nullptr, "100021:500,monkey", {"100021:500", "monkey"}, false, true, 2},
      {"empty pieces", nullptr, "a,,b", {"a", "", "b"}, false, false, 4},
      {"no game", nullptr, "", {}, false, false, -1},
  };
  // In the cases the next box is the reward count plus one (two rewards give 3, "a,,b" gives three
  // entries and 4), it is 1 after "start", and it is -1 when there is no game; an empty detail
  // read after a record keeps that record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetTreasure();
    // The monkey flag is set before parsing so that each case shows the parse clearing it; only
    // the detail ending in "monkey" leaves it set.
    treasure()->OpenMonkey = true;
    if (c.before != nullptr) treasure()->parseBoxDetailData(record(c.before));
    treasure()->parseBoxDetailData(record(c.detail));
    std::vector<std::string> entries;
    for (int i = 0; i < treasure()->getRewardCount(); ++i) {
      entries.push_back(treasure()->getRewardInfoByIndex(i));
    }
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(treasure()->getStart(), c.start);
    EXPECT_EQ(treasure()->getOpenMonkey(), c.monkey);
    EXPECT_EQ(treasure()->getOpenCurrentBoxIndex(), c.next);
    EXPECT_EQ(treasure()->getOpenReward(), c.entries.empty() ? "" : c.entries.back());
  }
  // Indices outside 0 to count - 1, on either side, give an empty string.
  EXPECT_EQ(treasure()->getRewardInfoByIndex(-1), "");
  EXPECT_EQ(treasure()->getRewardInfoByIndex(treasure()->getRewardCount()), "");
  resetTreasure();
}

TEST(TreasureRecord, LastOpenTypeAndRecordsWithoutADetail) {
  resetTreasure();
  treasure()->parseBoxDetailData(record("100021:500,100022:5,monkey", "13"));
  // The last digit of the open type is the box, as in the monkey test's `% 10`: "13" gives 3.
  EXPECT_EQ(treasure()->getLastOpenType() % 10, 3);
  // No "boxDetail": nothing is read, the last open type neither.
  treasure()->parseBoxDetailData(record(nullptr, "12"));
  treasure()->parseBoxDetailData(nullptr);
  // Both the record without "boxDetail" and the null record were ignored, so 13, the three rewards
  // and the monkey all remain.
  EXPECT_EQ(treasure()->getLastOpenType(), 13);
  EXPECT_EQ(treasure()->getRewardCount(), 3);
  EXPECT_TRUE(treasure()->getOpenMonkey());
  // itemOf and countOf split an "item:count" entry at the colon; an entry without one, such as
  // "monkey", has item 0.
  EXPECT_EQ(TKTreasureController::itemOf("100021:500"), 100021);
  EXPECT_EQ(TKTreasureController::countOf("100021:500"), 500);
  EXPECT_EQ(TKTreasureController::itemOf("monkey"), 0);
  resetTreasure();
}

// -- the circus state ------------------------------------------------------------

class CircusState : public dlgtest::DlgTest {
 protected:
  // The circus manager's counters are reset by hand because the object manager's reset is not
  // relied on to clear them.
  void SetUp() override {
    DlgTest::SetUp();
    TKGameObjectManager::shared()->reset();
    circus()->buyNum = 0;
    circus()->newPetPending = 0;
  }
  void TearDown() override {
    // The start test sets a neighbour to stand for a friend's farm, and it must not leak into the
    // next test.
    TKGameController::shared()->setNeighbor(nullptr);
    TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
};

// buyNum is taken from the data when present; a record without it keeps the last count, and the
// copy kept has no "buyNum" key.
TEST_F(CircusState, SetDataTakesTheCountAndKeepsItWithoutOne) {
  CCDictionary* first = CCDictionary::create();
  first->setObject(CCString::create("4"), "buyNum");
  circus()->setData(first);
  EXPECT_EQ(circus()->buyNum, 4);
  CCDictionary* second = record("start");
  circus()->setData(second);
  EXPECT_EQ(circus()->buyNum, 4);
  ASSERT_NE(circus()->getCircusData(), nullptr);
  EXPECT_NE(circus()->getCircusData(), second);  // a copy of its own
  EXPECT_NE(circus()->getCircusData()->objectForKey("boxDetail"), nullptr);
  EXPECT_EQ(circus()->getCircusData()->objectForKey("buyNum"), nullptr);
  circus()->setData(nullptr);
  EXPECT_EQ(circus()->buyNum, 4);
}

TEST_F(CircusState, StartClearsTheFreeBoxFromLevelEightOnTheOwnFarmOnly) {
  const struct {
    int level;
    bool friendFarm;
    int after;
  } cases[] = {{6, false, 1}, {7, false, 1}, {8, false, 0}, {20, false, 0}, {20, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.friendFarm ? " friend" : " own"));
    player()->level = c.level;
    TKGameController::shared()->setNeighbor(c.friendFarm ? TKPlayer::create() : nullptr);
    TKStaticData::shared()->setIsFreeOpenCircus(1);
    circus()->start();
    EXPECT_EQ(TKStaticData::shared()->getIsFreeOpenCircus(), c.after);
  }
}

TEST_F(CircusState, TheNextBoxIsFreeByTheFlagBelowSevenOrAfterFiveBoxes) {
  const struct {
    int flag, level, bought;
    bool free;
  } cases[] = {{1, 6, 0, true}, {1, 7, 0, false}, {0, 6, 0, false},
               {0, 20, 5, true}, {1, 7, 5, true}, {0, 20, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + "/" + std::to_string(c.level) + "/" +
                 std::to_string(c.bought));
    TKStaticData::shared()->setIsFreeOpenCircus(c.flag);
    player()->level = c.level;
    circus()->buyNum = c.bought;
    EXPECT_EQ(TKCircusLayer::canFreeOpen(), c.free);
  }
  // Price by box type: type 2 costs 15, the price the paid-box test sees, and type 1 costs 12, the
  // 100 to 88 drop in the full-house test.
  EXPECT_EQ((std::vector<int>{TKCircusLayer::costOf(1), TKCircusLayer::costOf(2),
                              TKCircusLayer::costOf(3), TKCircusLayer::costOf(4),
                              TKCircusLayer::costOf(5)}),
            (std::vector<int>{12, 15, 18, 20, 0}));
}

// -- against the local game server -----------------------------------------------

class CircusServer : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  // The order matters: the search paths are emptied before the game configuration is read, and the
  // server is started with control enabled, which postControl and setFaults below depend on,
  // before the game files are used.
  void SetUp() override {
    DlgTest::SetUp();
    CCFileUtils::sharedFileUtils()->setSearchPaths({});  // the server's settings list
    readGameConfiguration();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    gamekit::isoStage();
    gamekit::resetIsoStage();
    gamekit::resetScrollingTexts();
    gamekit::resetRechargeLayer();
    // Set to 0 before any test buys, so a purchase's cash is not left to a stored setting.
    TKStaticData::shared()->setConfirmCash(0);
    resetTreasure();
    circus()->buyNum = 0;
    circus()->newPetPending = 0;
  }
  void TearDown() override {
    // Pending requests are drained before the server stops; the house view and each pet view are
    // taken off their parents before the pet manager stops and drops its data.
    settled();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    house_ = nullptr;
    PetManger* pets = PetManger::shared();
    CCArray* views = pets->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      static_cast<CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
    }
    pets->stop();
    pets->clearMyPetData();
    pets->setAniHome(nullptr);
    gamekit::resetPopupManager();
    // hasShared guards each purge, so no dialog is created only to be removed.
    if (TKCircusLayer::hasShared()) TKCircusLayer::shared()->purgePopup();
    if (TKNewBoxLayer::hasShared()) TKNewBoxLayer::shared()->purgePopup();
    if (TKNewCircusLayer::hasShared()) TKNewCircusLayer::shared()->purgePopup();
    if (TKJigsawDlg::hasShared()) TKJigsawDlg::shared()->purgePopup();
    stopServer();
    resetTreasure();
    gamekit::resetIsoStage();
    TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }

  // Read from the last login, so after serverCash() it is that login's uid.
  int gameuid() { return loginData()->valueForKey("gameuid")->intValue(); }

  // A farm at `level` with `cash` and the circus record `circusJson`; with
  // `house` an animal house holding `animals` animals placed on the server
  // (else the one a farm from level 12 gets), shown on the stage.
  bool farm(int level, int cash, const std::string& circusJson = "{}", bool house = false,
            int animals = 0) {
    // Each login gets a new serial. The first login finds the uid so the server can be given the
    // level, cash, house and circus record; the second loads the farm with all of them.
    static int serial = 0;
    if (!login("dev:circus-player", "circus-device", ++serial)) return false;
    if (!server.setPlayer(gameuid(), "{\"level\":" + std::to_string(level) +
                                         ",\"points\":" + std::to_string(cash) + "}")) {
      return false;
    }
    if (house) {
      std::string feed;
      // One feed entry per animal, joined by commas: 19 animals give 19 entries.
      for (int i = 0; i < animals; ++i) feed += (i ? "," : "") + std::string("10020:1:1:0:0:1:0");
      const std::string entry =
          R"({"itemid":"220051","iso_x":"13","iso_y":"81","level":"1","state":"1","feed_info":")" +
          feed + R"("})";
      // place() reports a failure with a negative value.
      if (server.place(gameuid(), "zoos", entry) < 0) return false;
    }
    if (!server.postControl("/control/circus",
                            "{\"gameuid\":" + std::to_string(gameuid()) +
                                ",\"circusData\":" + circusJson + "}",
                            nullptr)) {
      return false;
    }
    if (!login("dev:circus-player", "circus-device", ++serial)) return false;
    loadFarm();
    session()->setLoadGameData(loadGameData());
    if (!settled()) return false;
    TKNewAnimalHouse* model = nullptr;
    CCArray* list = player()->entityList;
    // The last animal house in the player's entities is kept; a farm without one leaves house_
    // null, which the tests check.
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      if (auto* h = dynamic_cast<TKNewAnimalHouse*>(list->objectAtIndex(i))) model = h;
    }
    if (model != nullptr) {
      house_ = TKIsoNewAnimalHouse::create();
      house_->initData(model);
      // The view is added to the stage under the building tag and the model's dataId, and only
      // then skinned.
      gamekit::isoStage()->addIsoObject(house_, TKGameIsoStageLayer::kBuildingTag, model->dataId,
                                        false);
      house_->initSkin();
    }
    return true;
  }
  // False when the request queue never empties; otherwise five more frames run so that the
  // answers' follow-up work happens before the checks.
  bool settled() {
    if (!gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); })) {
      return false;
    }
    gamekit::pumpFrames(5);
    return true;
  }
  // -1 means no house on the stage, which keeps it apart from an empty house's 0.
  int houseAnimals() {
    return house_ != nullptr && house_->getHouseModel() != nullptr
               ? house_->getHouseModel()->getAnimalCount()
               : -1;
  }
  // The server's cash, by a new login.
  int serverCash() {
    // A counter of its own starting at 1000, apart from the farm's serials, the 777 and the 2000
    // used below; the new login replaces loginData.
    static int serial = 1000;
    EXPECT_TRUE(login("dev:circus-player", "circus-device", ++serial));
    return loginData()->valueForKey("points")->intValue();
  }
  TKCircusLayer* openBoxes() {
    TKPopupManager::shared()->showPopup(TKCircusLayer::shared(), false, nullptr, nullptr, true);
    // Twenty frames at 1/60 s let the dialog finish opening before it is checked.
    pump.step(20, 1.0 / 60);
    EXPECT_EQ(gamekit::currentPopup(), TKCircusLayer::shared());
    return TKCircusLayer::shared();
  }

  TKIsoNewAnimalHouse* house_ = nullptr;
};

TEST_F(CircusServer, TheHubLocksTheTreasureBoxesBelowFifteenAndTheJigsawBelowTen) {
  ASSERT_TRUE(farm(9, 10));
  // Cleared so that the first opening in this test counts as the first ever.
  TKStaticData::shared()->setInt("playCircusArrow", 0);
  const struct {
    int level;
    bool treasure, jigsaw;
  } cases[] = {{9, true, true}, {10, true, false}, {15, false, false}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    player()->level = c.level;
    TKPopupManager::shared()->showPopup(TKNewCircusLayer::shared(), true, nullptr, nullptr, true);
    pump.step(20, 1.0 / 60);
    TKNewCircusLayer* hub = TKNewCircusLayer::shared();
    ASSERT_EQ(gamekit::currentPopup(), hub);
    // The arrow points at the animal boxes, blinking, on the first opening
    // only; later openings go without it.
    ASSERT_NE(hub->getArrowSprite(), nullptr);
    EXPECT_EQ(hub->getArrowSprite()->isVisible(), first);
    EXPECT_EQ(hub->getArrowSprite()->numberOfRunningActions() > 0, first);
    first = false;
    ASSERT_NE(hub->getTableView(), nullptr);
    std::vector<bool> locked;
    for (int i = 0; i < TKNewCircusLayer::kEntries; ++i) {
      auto* cell = dynamic_cast<TKNewCircusItem*>(hub->getTableView()->getTableView()->cellAtIndex(i));
      ASSERT_NE(cell, nullptr) << i;
      locked.push_back(cell->getUnlockLayer()->isVisible());
      // A cell shows either its lock or its button, never both.
      EXPECT_EQ(cell->getShowButton()->isVisible(), !locked.back());
    }
    EXPECT_EQ(locked, (std::vector<bool>{false, c.treasure, c.jigsaw}));
    auto* treasureCell =
        dynamic_cast<TKNewCircusItem*>(hub->getTableView()->getTableView()->cellAtIndex(1));
    if (c.treasure) {
      EXPECT_EQ(std::string(treasureCell->getUnlockLabel()->getString()),
                TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", "15"));
    }
    // Shown again: the same list, not a second one.
    EXPECT_EQ(hub->getItemLayer()->getChildrenCount(), 1u);
    if (c.level == 10) screenshot("circus_hub.png", 1024, 768);
    // Closing the hub makes each case open it anew.
    gamekit::resetPopupManager();
  }
  // The arrow blinks from the first opening only.
  EXPECT_EQ(TKStaticData::shared()->getInt("playCircusArrow", 0), 1);
}

TEST_F(CircusServer, TheFirstBoxAtLevelSixIsFreeOnceAndItsAnimalJoinsTheHouse) {
  // Level 6 with 50 cash, the circus count at 0, and a house placed so that the animal has room.
  ASSERT_TRUE(farm(6, 50, R"({"buyNum":"0"})", true));
  ASSERT_NE(house_, nullptr);
  TKStaticData::shared()->setIsFreeOpenCircus(1);
  TKCircusLayer* boxes = openBoxes();
  EXPECT_EQ(std::string(boxes->getPriceLabel()->getString()), text("forFree"));
  screenshot("circus_boxes.png", 1024, 768);
  boxes->onBuyClick(nullptr, 0);
  // The free box costs nothing, and the button is disabled until the answer comes.
  EXPECT_EQ(player()->points, 50);
  EXPECT_FALSE(boxes->getBuyButton()->isEnabled());
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("CircusCmd").find(R"("useGuide":"1")"), std::string::npos);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return houseAnimals() == 1; }));
  // The dialog either still shows the won animal or has already closed.
  EXPECT_TRUE(boxes->isShowingAnimal() || gamekit::currentPopup() != boxes);
  if (gamekit::currentPopup() == boxes) screenshot("circus_won_animal.png", 1024, 768);
  EXPECT_EQ(circus()->buyNum, 1);
  // The won animal comes out beside the circus, once.
  EXPECT_EQ(circus()->newPetPending, 0);
  CCArray* animals = PetManger::shared()->getAnimalList();
  ASSERT_GT(animals->count(), 0u);
  auto* won = dynamic_cast<TKIsoEntity*>(animals->lastObject());
  ASSERT_NE(won, nullptr);
  ASSERT_NE(won->getModel(), nullptr);
  // isoX * 1000 + isoY packs the place into one number: 78035 is x 78, y 35.
  EXPECT_EQ(won->getModel()->isoX * 1000 + won->getModel()->isoY, 78035);
  // The free box is used up: the flag is 0 and the server still holds 50.
  EXPECT_EQ(TKStaticData::shared()->getIsFreeOpenCircus(), 0);
  EXPECT_EQ(player()->points, 50);
  EXPECT_EQ(serverCash(), 50);
  // The next box is paid.
  EXPECT_FALSE(TKCircusLayer::canFreeOpen());
}

TEST_F(CircusServer, APaidBoxTakesItsPriceAtOnceAndTheServerKeepsTheAnimal) {
  // The fourth box already bought, at level 14 with 100 cash; buyNum is set on the client too, to
  // match.
  ASSERT_TRUE(farm(14, 100, R"({"buyNum":"4"})"));
  ASSERT_NE(house_, nullptr);
  circus()->buyNum = 4;
  TKCircusLayer* boxes = openBoxes();
  boxes->onRightClick(nullptr, 0);
  EXPECT_EQ(boxes->getBoxType(), 2);
  EXPECT_EQ(std::string(boxes->getPriceLabel()->getString()), "15");
  boxes->onBuyClick(nullptr, 0);
  // The price is taken before the answer (100 - 15 = 85), and the animal stays pending until it
  // comes.
  EXPECT_EQ(player()->points, 85);
  EXPECT_EQ(circus()->newPetPending, 1);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("CircusCmd");
  EXPECT_NE(body.find(R"("action":"buy","dataid":")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("boxType":2)"), std::string::npos) << body;
  EXPECT_EQ(body.find("useGuide"), std::string::npos) << body;
  ASSERT_TRUE(gamekit::pumpUntil([&] { return houseAnimals() == 1; }));
  // The fifth box of the cycle: its light on, the next box free.
  EXPECT_EQ(circus()->buyNum, 5);
  // The fifth box lights light 4, counting from 0, and five boxes make the next one free.
  EXPECT_TRUE(boxes->getLight(4)->isVisible());
  EXPECT_TRUE(TKCircusLayer::canFreeOpen());
  EXPECT_EQ(player()->points, 85);
  EXPECT_EQ(serverCash(), 85);
}

TEST_F(CircusServer, AFullHouseBuysNothingAndARefusedBoxGivesItsPriceBack) {
  // 19 animals fill a level-1 house for a box (its room and the reward room).
  ASSERT_TRUE(farm(14, 100, "{}", true, 19));
  ASSERT_NE(house_, nullptr);
  // No buy command is sent, the cash is untouched, and the notice names the animal house as full.
  ASSERT_EQ(houseAnimals(), 19);
  TKCircusLayer* boxes = openBoxes();
  boxes->onBuyClick(nullptr, 0);
  ASSERT_FALSE(gamekit::scrollingTexts().empty());
  EXPECT_EQ(gamekit::scrollingTexts().back(),
            TKLocalization::sharedLocalization()->getTextEx("buildingMaxNum",
                                                            text("newAniHouseTitle").c_str()));
  EXPECT_EQ(player()->points, 100);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("CircusCmd"), 0);
  // The screen's house has room, the server's has none: refused, the price
  // back and the boxes again.
  house_->getHouseModel()->getAnimalArray()->removeAllObjects();
  ASSERT_EQ(houseAnimals(), 0);
  boxes->onBuyClick(nullptr, 0);
  // Box type 1's 12 is taken at once (100 to 88) and comes back when the server refuses.
  EXPECT_EQ(player()->points, 88);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 100; }));
  EXPECT_EQ(houseAnimals(), 0);
  EXPECT_EQ(circus()->newPetPending, 0);
  gamekit::resetPopupManager();
  EXPECT_EQ(serverCash(), 100);
}

TEST_F(CircusServer, BeforeTheAnimalHouseComesABoxBuysNothingAndSaysWhenItComes) {
  // The circus opens at level 6, the animal house comes at level 12.
  dlgtest::EnglishTexts english;
  for (int level : {6, 11}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(farm(level, 100));
    ASSERT_EQ(house_, nullptr);
    // The flag is set at level 6 so the box there would be free; at both levels the missing house
    // alone stops the buy.
    TKStaticData::shared()->setIsFreeOpenCircus(level < 7 ? 1 : 0);
    gamekit::resetScrollingTexts();
    TKCircusLayer* boxes = openBoxes();
    boxes->onBuyClick(nullptr, 0);
    ASSERT_FALSE(gamekit::scrollingTexts().empty());
    const std::string notice = gamekit::scrollingTexts().back();
    EXPECT_EQ(notice, TKLocalization::sharedLocalization()->getTextEx("circusNoAnimalHouse", "12"));
    EXPECT_NE(notice.find("12"), std::string::npos) << notice;
    // The button stays enabled, nothing is pending or sent, and the notice names level 12.
    EXPECT_TRUE(boxes->getBuyButton()->isEnabled());
    EXPECT_EQ(circus()->newPetPending, 0);
    EXPECT_EQ(player()->points, 100);
    ASSERT_TRUE(settled());
    EXPECT_EQ(commandsSeen("CircusCmd"), 0);
    gamekit::resetPopupManager();
  }
}

TEST_F(CircusServer, ATreasureGameStartsForThreeAndCollectsWhatWasOpened) {
  // Exactly 3 cash at level 15, where the treasure boxes are open.
  ASSERT_TRUE(farm(15, 3));
  TKPopupManager::shared()->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  TKNewBoxLayer* dialog = TKNewBoxLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_TRUE(dialog->getOpenOneLayer()->isVisible());
  // Exactly 3 cash starts a game and leaves 0.
  dialog->onOpenOneClick(dialog->getOpenOneButton(), 0);
  EXPECT_EQ(player()->points, 0);
  EXPECT_FALSE(dialog->getOpenOneLayer()->isVisible());
  ASSERT_TRUE(settled());
  EXPECT_TRUE(treasure()->getStart());
  EXPECT_EQ(treasure()->getOpenCurrentBoxIndex(), 1);
  // Only the next box opens.
  dialog->onBoxClick(dialog->getFiveBoxLayer()->getChildByTag(2), 0);
  ASSERT_TRUE(settled());
  // Still one command, so the click on box 2, out of turn, sent nothing.
  EXPECT_EQ(commandsSeen("CircusCmd"), 1);
  dialog->onBoxClick(dialog->getFiveBoxLayer()->getChildByTag(1), 0);
  ASSERT_TRUE(settled());
  ASSERT_EQ(treasure()->getRewardCount(), 1);
  const std::string won = treasure()->getRewardInfoByIndex(0);
  // The first box never holds the monkey, whatever the server picks.
  EXPECT_EQ(won.find("monkey"), std::string::npos);  // never in the first box
  EXPECT_TRUE(dialog->getAnimationLayer()->isVisible() ||
              dialog->getProgressTimer(1)->numberOfRunningActions() > 0);
  // A tap on the animation ends it at once: between boxes, box 2 next.
  pump.step(30, 1.0 / 60);
  dialog->onAnimationBtnClick(nullptr, 0);
  EXPECT_TRUE(dialog->getNextStageLayer()->isVisible());
  EXPECT_TRUE(dialog->boardChild(12)->isVisible());
  // After the animation box 1's timer stands at 10 and box 2's at 100, and only box 2's number is
  // shown.
  EXPECT_FLOAT_EQ(dialog->getProgressTimer(1)->getPercentage(), 10);
  EXPECT_FLOAT_EQ(dialog->getProgressTimer(2)->getPercentage(), 100);
  EXPECT_FALSE(dialog->getBoxNumber(1)->isVisible());
  EXPECT_TRUE(dialog->getBoxNumber(2)->isVisible());
  screenshot("treasure_between_boxes.png", 1024, 768);
  // Stop and take: the result shows the one reward; collecting sends
  // "getBoxAward" and the game is over.
  dialog->onGetOneClick(nullptr, 0);
  EXPECT_TRUE(dialog->getNormalRewardLayer()->isVisible());
  EXPECT_FALSE(dialog->getMonkeySpriteIcon()->isVisible());
  // The result stands alone: the board's boxes and counts are not under its
  // cards, and its shade reaches past the dialog's 1024 x 768 (a 1136 x 640
  // window shows about 1363 x 768 of it).
  EXPECT_FALSE(dialog->getFiveRewardLayer()->isVisible());
  EXPECT_FALSE(dialog->getFiveBoxLayer()->isVisible());
  {
    CCLayerColor* shade = dialog->getNormalShade();
    ASSERT_NE(shade, nullptr);
    CCNode* root = dialog->getDisplyObject();
    // The shade's corners are taken into the dialog root's space, and each has to lie at least 200
    // beyond the dialog's 1024 x 768.
    const CCPoint lo = root->convertToNodeSpace(shade->convertToWorldSpace(CCPoint(0, 0)));
    const CCSize size = shade->getContentSize();
    const CCPoint hi =
        root->convertToNodeSpace(shade->convertToWorldSpace(CCPoint(size.width, size.height)));
    EXPECT_LE(lo.x, -200);
    EXPECT_LE(lo.y, -200);
    EXPECT_GE(hi.x, 1024 + 200);
    EXPECT_GE(hi.y, 768 + 200);
  }
  pump.step(10, 1.0 / 60);
  screenshot("treasure_result.png", 1024, 768);
  // Closing is ignored while the result shows; the dialog stays the current popup.
  dialog->onCloseBtnClick(nullptr, 0);  // not while the result shows
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  dialog->onEndGetResultBtnClick(nullptr, 0);
  // The rewards are cleared at once, before the answer, and the open-one panel is back.
  EXPECT_EQ(treasure()->getRewardCount(), 0);
  EXPECT_TRUE(dialog->getOpenOneLayer()->isVisible());
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("getBoxAward");
  EXPECT_NE(body.find("\"rewardList\":[\"" + won + "\"],\"monkey\":0"), std::string::npos)
      << body;
  // The game began with exactly 3 cash, all of it spent, so the server's cash is the reward's
  // count when its item is 100020 and 0 otherwise.
  EXPECT_EQ(serverCash(), TKTreasureController::itemOf(won) == 100020
                              ? TKTreasureController::countOf(won)
                              : 0);
  // After collecting, the server's record has an empty "boxDetail"; "?" stands for a record
  // missing altogether, which fails.
  EXPECT_EQ(loadGameData()->objectForKey("circusData") != nullptr
                ? std::string(static_cast<CCDictionary*>(loadGameData()->objectForKey("circusData"))
                                  ->valueForKey("boxDetail")
                                  ->getCString())
                : std::string("?"),
            "");
}

TEST_F(CircusServer, TooLittleCashOpensTheRechargeDialogAndTheMonkeyAsksEntriesPlusTwo) {
  ASSERT_TRUE(farm(15, 2));
  TKPopupManager::shared()->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  TKNewBoxLayer* dialog = TKNewBoxLayer::shared();
  dialog->onOpenOneClick(dialog->getOpenOneButton(), 0);
  // 2 cash is short of the 3: the recharge dialog opens, the cash stays, and nothing is sent.
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(player()->points, 2);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("CircusCmd"), 0);
  gamekit::resetPopupManager();
  // The monkey out of box 3: the monkey panel, its price 5 in the title.
  treasure()->parseBoxDetailData(record("100021:500,100022:20,monkey", "3"));
  TKPopupManager::shared()->showPopup(dialog, false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  EXPECT_TRUE(dialog->getMonkeyRewardLayer()->isVisible());
  screenshot("treasure_monkey.png", 1024, 768);
  EXPECT_EQ(std::string(dialog->getMonkeyCashButton()->getTitleForState(
                                                         extension::CCControlStateNormal)
                            ->getCString()),
            "X5" + text("continue"));
  auto* icon = dynamic_cast<CCSprite*>(dialog->boardChild(3));
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
  EXPECT_FALSE(dialog->boardChild(113)->isVisible());
  // Short of the 5: the recharge dialog again, nothing sent.
  dialog->onMonkeyUseCashClick(dialog->getMonkeyCashButton(), 0);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 2);
  // A random pick of box 2 shows only its reward.
  treasure()->parseBoxDetailData(record("100021:500,100022:20,monkey", "12"));
  dialog->randomRewardShow(nullptr);
  EXPECT_TRUE(dialog->getNormalRewardLayer()->isVisible());
  EXPECT_EQ(std::string(static_cast<CCLabelTTF*>(dialog->getNormalRewardLayer()->getChildByTag(11))
                            ->getString()),
            "x20");
  EXPECT_FALSE(dialog->getNormalRewardLayer()->getChildByTag(2)->isVisible());
}

TEST_F(CircusServer, ARefusedCollectionPutsTheGameBack) {
  // The screen holds a reward the server does not: the collection is
  // refused and the game's record comes back as it was.
  ASSERT_TRUE(farm(15, 10));
  // A record the server's game does not hold: at level 15 with no circus record sent, the server
  // holds no game.
  treasure()->parseBoxDetailData(record("100021:500"));
  TKPopupManager::shared()->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  TKNewBoxLayer* dialog = TKNewBoxLayer::shared();
  EXPECT_TRUE(dialog->getNextStageLayer()->isVisible());
  dialog->onGetOneClick(nullptr, 0);
  dialog->onEndGetResultBtnClick(nullptr, 0);
  // Cleared locally at once; the refusal then restores the one entry, with no monkey.
  EXPECT_EQ(treasure()->getRewardCount(), 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("CircusCmd"), 1);
  ASSERT_EQ(treasure()->getRewardCount(), 1);
  EXPECT_EQ(treasure()->getRewardInfoByIndex(0), "100021:500");
  EXPECT_FALSE(treasure()->getOpenMonkey());
}

TEST_F(CircusServer, ARefusedCollectionTakesBackWhatItHandedOut) {
  // The server holds no game: whatever the screen handed out goes back,
  // whether the purse reward was still flying or had landed when the
  // refusal came.
  const struct {
    const char* name;
    bool landedFirst;
  } cases[] = {{"refused in flight", false}, {"refused after landing", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A house with no animals, so the "10020:1" reward has room to show.
    ASSERT_TRUE(farm(15, 10, "{}", true, 0));
    ASSERT_EQ(houseAnimals(), 0);
    const int coins = player()->coin;
    const int goods = session()->getItemCountInPackageById(100007);
    treasure()->parseBoxDetailData(record("100021:500,100007:2,10020:1"));
    TKPopupManager::shared()->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
    pump.step(20, 1.0 / 60);
    TKNewBoxLayer* dialog = TKNewBoxLayer::shared();
    if (c.landedFirst) {
      // In the landed case the answer is held back 3 seconds, so the 240 frames below pass before
      // it comes.
      ASSERT_TRUE(server.setFaults(R"([{"kind":"delay","seconds":3,"command":"CircusCmd"}])"));
    }
    dialog->onGetOneClick(nullptr, 0);
    dialog->onEndGetResultBtnClick(nullptr, 0);
    // The animal, the goods and, once landed, the 500 coins are given before the server answers.
    EXPECT_EQ(houseAnimals(), 1) << "the animal shows at once";
    EXPECT_EQ(session()->getItemCountInPackageById(100007), goods + 2);
    if (c.landedFirst) {
      gamekit::pumpFrames(240);
      EXPECT_EQ(player()->coin, coins + 500) << "landed before the answer";
    }
    ASSERT_TRUE(settled());
    gamekit::pumpFrames(240);  // every flight ends
    // After the refusal and every flight, coins, goods and animals are back where they were and
    // the three rewards are restored.
    EXPECT_EQ(player()->coin, coins);
    EXPECT_EQ(session()->getItemCountInPackageById(100007), goods);
    EXPECT_EQ(houseAnimals(), 0);
    EXPECT_EQ(treasure()->getRewardCount(), 3) << "the game is back";
    // Faults are cleared and the house view removed so the next case's farm() starts clean.
    ASSERT_TRUE(server.setFaults("[]"));
    gamekit::resetPopupManager();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    house_ = nullptr;
    resetTreasure();
  }
}

TEST(CircusTags, TheAnimalBoxesAndTheSpecialTreeIntroHaveTagsOfTheirOwn) {
  // A non-modal popup is taken off its container by its tag: with one tag
  // closing either would take the other off the screen.
  EXPECT_NE(TKCircusLayer::kPopupTag, TKSpeTreePop::shared()->getPopupTag());
  EXPECT_EQ(TKSpeTreePop::shared()->getPopupTag(), 2455);
}

TEST_F(CircusServer, TheCollectionsAnswerSetsThePurse) {
  // The server's record holds two rewards, so the collection is accepted.
  ASSERT_TRUE(farm(15, 10, R"({"boxDetail":"100021:500,100022:20","lastOpenType":"1"})"));
  ASSERT_EQ(treasure()->getRewardCount(), 2);
  // The screen's purse drifted from the server's.
  player()->coin += 77;
  TKPopupManager::shared()->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  TKNewBoxLayer* dialog = TKNewBoxLayer::shared();
  dialog->onGetOneClick(nullptr, 0);
  dialog->onEndGetResultBtnClick(nullptr, 0);
  ASSERT_TRUE(settled());
  gamekit::pumpFrames(240);
  const int coins = player()->coin, exp = player()->exp;
  gamekit::resetPopupManager();
  // A login of its own, 777, to read the server's coin and exp.
  EXPECT_TRUE(login("dev:circus-player", "circus-device", 777));
  EXPECT_EQ(coins, loginData()->valueForKey("coin")->intValue());
  EXPECT_EQ(exp, loginData()->valueForKey("exp")->intValue());
}

TEST_F(CircusServer, TheJigsawEntryChecksItsPuzzleItsLevelAndItsRefresh) {
  ASSERT_TRUE(farm(10, 10));
  TKPopupManager::shared()->showPopup(TKNewCircusLayer::shared(), true, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  TKNewCircusLayer* hub = TKNewCircusLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), hub);
  auto* jigsaw = dynamic_cast<TKNewCircusItem*>(hub->getTableView()->getTableView()->cellAtIndex(2));
  ASSERT_NE(jigsaw, nullptr);
  TKGameJigsaw* model = session()->jigsaw;
  // The record as the game holds it: `pages` animal pages ("" none), its
  // play-time refresh due now or in an hour.
  auto record = [&](const std::string& pages, bool refreshDue) {
    CCDictionary* times = CCDictionary::create();
    times->setObject(CCString::create(refreshDue ? "0"
                                                 : std::to_string(CommUtil::getCurrentTime() + 3600)),
                     "nexttime");
    CCDictionary* data = CCDictionary::create();
    data->setObject(times, "record");
    data->setObject(CCString::create(pages), "canPlay");
    model->setData(data);
  };
  const std::string twoPages = "10051|0|10038|0";
  const struct {
    const char* name;
    std::string pages;
    bool refresh;
    int level;
    std::string floated;
    int pagesAfter;  // the server's four pages once it refreshed the record
    bool board;
  } cases[] = {
      {"no puzzle", "", false, 10, text("comingsoon"), 0, false},
      {"one page only", "10051|0", false, 10, text("comingsoon"), 1, false},
      {"below ten", twoPages, false, 9,
       TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", "10"), 2, false},
      {"refresh due", twoPages, true, 10, "", 4, false},
      {"the board", twoPages, false, 10, "", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gamekit::resetScrollingTexts();
    record(c.pages, c.refresh);
    player()->level = c.level;
    jigsaw->onShowBtnClick(nullptr, 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(gamekit::scrollingTexts().empty() ? std::string() : gamekit::scrollingTexts().back(),
              c.floated);
    EXPECT_EQ(model->getPageCnt(), c.pagesAfter);
    EXPECT_EQ(TKJigsawDlg::hasShared(), c.board);
    // The board takes the hub's place.
    EXPECT_EQ(gamekit::currentPopup(), c.board ? static_cast<TKPopup*>(TKJigsawDlg::shared())
                                               : static_cast<TKPopup*>(hub));
  }
}

TEST_F(CircusServer, TheMonkeysBoxPaidForAgainAndARandomPickPaidByTheServer) {
  // Open type "3" with the monkey in the record, so the monkey panel shows at once.
  ASSERT_TRUE(farm(15, 10, R"({"boxDetail":"100021:500,100022:20,monkey","lastOpenType":"3"})"));
  ASSERT_TRUE(treasure()->getOpenMonkey());
  TKPopupManager::shared()->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  TKNewBoxLayer* dialog = TKNewBoxLayer::shared();
  ASSERT_TRUE(dialog->getMonkeyRewardLayer()->isVisible());
  // Box 3 again for 5: taken at once, the server's figures kept; the monkey
  // is gone from the record and the reward animation plays.
  dialog->onMonkeyUseCashClick(dialog->getMonkeyCashButton(), 0);
  // The 5 is taken at once (10 - 5), and the server's figures agree afterwards.
  EXPECT_EQ(player()->points, 5);
  ASSERT_TRUE(gamekit::pumpUntil([] { return !treasure()->getOpenMonkey(); }));
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("openOneBox").find(R"("index":3,"action":"openOneBox","reset":1)"),
            std::string::npos);
  EXPECT_FALSE(treasure()->getOpenMonkey());
  // The request names box 3 with reset 1; the monkey is gone and three entries remain.
  EXPECT_EQ(treasure()->getRewardCount(), 3);
  EXPECT_EQ(player()->points, 5);
  EXPECT_EQ(serverCash(), 5);
  // Another monkey game: the server picks one of the two rewards.
  ASSERT_TRUE(farm(15, 10, R"({"boxDetail":"100021:500,100022:20,monkey","lastOpenType":"3"})"));
  TKPopupManager::shared()->showPopup(dialog, false, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  const int coins = player()->coin;
  dialog->onMonkeyGetRewardClick(nullptr, 0);
  // Wait until the answer marks a random pick (10 or more); its last digit is the box chosen, 1 or
  // 2.
  ASSERT_TRUE(gamekit::pumpUntil([] { return treasure()->getLastOpenType() >= 10; }));
  ASSERT_TRUE(settled());
  const int box = treasure()->getLastOpenType() % 10;
  ASSERT_TRUE(box == 1 || box == 2) << box;
  EXPECT_TRUE(dialog->getNormalRewardLayer()->isVisible());
  EXPECT_FALSE(dialog->getNormalRewardLayer()->getChildByTag(2)->isVisible());
  dialog->onEndGetResultBtnClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !lastBodyWith("getBoxAward").empty(); }));
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("getBoxAward").find(R"("monkey":1)"), std::string::npos);
  // A login serial apart from the others; coins grow by 500 only when box 1's "100021:500" was
  // picked.
  static int serial = 2000;
  ASSERT_TRUE(login("dev:circus-player", "circus-device", ++serial));
  EXPECT_EQ(loginData()->valueForKey("coin")->intValue(), box == 1 ? coins + 500 : coins);
}

// A won animal opens the book on the spread that shows it. The book's own
// page number of a row (its "picPageNum") counts differently: the flower pig
// (page 4) opened a spread past the pig tab's last one (empty pages), the
// second-grade pig (page 3) the spread of other pigs.
TEST_F(CircusServer, AWonAnimalOpensTheBookAtItsOwnSpread) {
  ASSERT_TRUE(farm(15, 10, R"({"buyNum":"0"})"));
  struct Case {
    int animal;
    int tab;
  } cases[] = {{10049, 0}, {10024, 0}, {10036, 0}, {10020, 0}, {10021, 1}, {10047, 3}};
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animal);
    // The book is left on a horse page each time, so every case has to turn from a stale spread.
    book->setCurpage(1, "horse");  // a stale showing from before
    ASSERT_TRUE(TKCircusManager::turnAnimalBookTo(c.animal));
    TKPopupManager::shared()->showPopup(book->getPopup(), false, nullptr, nullptr, true);
    pump.step(5, 1.0 / 60);
    ASSERT_EQ(gamekit::currentPopup(), book);
    EXPECT_EQ(book->getCurrentTab(), c.tab);
    EXPECT_LE(book->getCurrentSpread(), book->getSpreadCount());
    std::vector<int> shown;
    for (TKAnimalBookCell2* page : {book->getLeftPage(), book->getRightPage()}) {
      ASSERT_NE(page, nullptr);
      // Pages whose display object is hidden are skipped; the animal must be on one of the pages
      // shown.
      if (page->getDisplyObject() != nullptr && !page->getDisplyObject()->isVisible()) continue;
      for (TKAnimalDefault* a : {page->getAnimal1(), page->getAnimal2()}) {
        if (a != nullptr) shown.push_back(a->id);
      }
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), c.animal), shown.end());
    EXPECT_EQ(book->getNewAnimalid(), std::to_string(c.animal));
    gamekit::resetPopupManager();
  }
  // Not an animal of the book: nothing turns.
  EXPECT_FALSE(TKCircusManager::turnAnimalBookTo(100021));
}

// Every animal the book shows (the circus's and the jigsaw's among them) has
// its name and its description in the texts ("FlowerPig_info" was missing:
// the book printed the key).
TEST_F(CircusServer, EveryAnimalOfTheBookHasItsNameAndDescription) {
  const std::vector<TKDBBaseDefault*>* rows =
      TKDatabaseDefault::shared()->rowsOfGroup(TKAnimalDefault::kGroupName);
  ASSERT_NE(rows, nullptr);
  int seen = 0;
  for (TKDBBaseDefault* base : *rows) {
    auto* row = dynamic_cast<TKAnimalDefault*>(base);
    // Only rows the book shows: a page number other than 0, a mate level above 0, and one of the
    // four breeds.
    if (row == nullptr || row->picPageNum == 0 || row->mate_level <= 0) continue;
    const std::string& kind = row->breed;
    if (kind != "pig" && kind != "rabbit" && kind != "alpaca" && kind != "horse") continue;
    ++seen;
    SCOPED_TRACE(row->id);
    EXPECT_FALSE(text(row->name.c_str()).empty()) << row->name;
    EXPECT_FALSE(text((row->name + "_info").c_str()).empty()) << row->name << "_info";
  }
  // More than 20 rows must pass the filter, so an empty or wrong group cannot pass unnoticed.
  EXPECT_GT(seen, 20);
}

}  // namespace
