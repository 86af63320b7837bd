// Player queries over the package, the configuration and the farm: owned
// animals, prices with their steps, shop limits and the last-seed warning.

#include "Model/TKFarm.h"
#include "Model/TKGarbages.h"
#include "SessionTestEnv.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKPlayerGarbageItemDefault.h"
#include "View/Iso/TKIsoEntity.h"
#include "gamekit/ControllerState.h"
#include "View/Iso/TKIsoGarbage.h"
#include "gamekit/GameSceneKit.h"
#include "View/Dlg/Warn/TKWarnLayer.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using sessiontest::texts;
using TillKeep::TKEntity;

namespace {

// Each test starts after the base setup with the session given an empty load-game dictionary, and
// then places its own buildings on top of that state.
class PlayerQueryTest : public sessiontest::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    session()->setLoadGameData(CCDictionary::create());
  }
  // Creates the model for the item id, adds it to the player's buildings, and returns it so the
  // test can set feed or pet fields afterwards; a null model is reported with its id.
  TKEntity* place(int itemId) {
    TKEntity* model = player()->createTKEntityByItemId(itemId);
    EXPECT_NE(model, nullptr) << itemId;
    player()->addBuilding(model);
    return model;
  }
  // Places one pasture of item 250001 whose feedInfo has n comma-separated entries, so n = 3 gives
  // "c,c,c"; the tests count these entries as owned cows of item 10002.
  void ownCows(int n) {
    std::string feed;
    // The separator goes only before the second and later entries, so n = 0 leaves feedInfo empty.
    for (int i = 0; i < n; ++i) feed += (i ? "," : "") + std::string("c");
    place(250001)->feedInfo = feed;
  }
};

// Pastures count their feed entries, and pet houses count each pet slot by the id before its
// colon. Here 3 + 0 + 2 cows gives 5, and pet1 and pet3 give two of 10005, while pet2 holds 10011.
TEST_F(PlayerQueryTest, OwnedAnimalsInPasturesAndPetHouses) {
  ownCows(3);
  place(250001)->feedInfo = "";  // an empty pasture counts none
  ownCows(2);
  TKEntity* pets = place(260001);
  pets->pet1 = "10005:100:200";
  pets->pet3 = "10005:0:0";
  pets->pet2 = "10011:0:0";
  EXPECT_EQ(player()->getAnimalCount(10002), 5);
  EXPECT_EQ(player()->getAnimalCount(10005), 2);
  // For an animal, the buyable count is the same owned count that getAnimalCount returns.
  EXPECT_EQ(player()->getBuyableItemCount(10005), 2);
  EXPECT_EQ(player()->getBuyableItemCount(250001), 3);  // a building: placed ones
}

TEST_F(PlayerQueryTest, CoinPricesByOwnedCount) {
  ownCows(13);
  EXPECT_EQ(player()->_getItemCoinPrice(10002), 120);  // 13 / 6 = 2 steps of 10
  TKEntity* pets = place(260001);
  pets->pet1 = "10005";
  pets->pet2 = "10005";
  pets->pet3 = "10005";
  TKEntity* more = place(260001);
  more->pet1 = "10005";
  EXPECT_EQ(player()->_getItemCoinPrice(10005), 100);  // 4 / 5 = 0 steps
  // The fifth 10005 pet reaches 5 / 5 = 1 step, which raises the base of 100 to 110.
  more->pet2 = "10005";
  EXPECT_EQ(player()->_getItemCoinPrice(10005), 110);
  more->pet3 = "10011";
  EXPECT_EQ(player()->_getItemCoinPrice(10011), 270);  // one step per sheep
  place(240002);
  place(240002);
  EXPECT_EQ(player()->_getItemCoinPrice(240002), 60);
  // An id with no configuration row is priced at 0.
  EXPECT_EQ(player()->_getItemCoinPrice(999999), 0);
}

TEST_F(PlayerQueryTest, PriceStepsByLevelAndCount) {
  // Cow steps: (level 6, 1 owned, 600), (10, 3, 800), (20, 6, 1200).
  struct Case {
    int level;
    int owned;
    int price;
    int stepIndex;
    int limit;
  } cases[] = {{5, 0, 100, 0, 1},  {6, 0, 100, 0, 1},  {6, 1, 600, 0, 1},   {9, 5, 600, 0, 1},
               {10, 3, 800, 3, 3}, {10, 2, 600, 3, 3}, {20, 6, 1200, 6, 6}, {40, 13, 1200, 6, 6}};
  for (const Case& c : cases) {
    // Buildings are cleared before every case, so owned counts never carry over from one case to
    // the next.
    player()->entityList->removeAllObjects();
    player()->level = c.level;
    // Cases with nothing owned place no pasture at all, not even an empty one.
    if (c.owned > 0) ownCows(c.owned);
    // In the case of level 10 with 2 owned, the step index and limit already follow the level-10
    // step (3), but the price stays at 600 because 2 owned is below that step's count of 3.
    EXPECT_EQ(player()->getBuyableItemCoinPrice(10002), c.price) << c.level << "/" << c.owned;
    EXPECT_EQ(player()->getItemStepByIndex(10002), c.stepIndex) << c.level;
    EXPECT_EQ(player()->getShopItemLimitById(10002), c.limit) << c.level;
  }
  // Without steps: the base price and the session's limit.
  EXPECT_EQ(player()->getItemStepBy(999999), nullptr);
  ASSERT_NE(player()->getItemStepBy(10005), nullptr);
  EXPECT_EQ(player()->getItemStepBy(10005)->count(), 0u);
  EXPECT_EQ(player()->getBuyableItemCoinPrice(10005), 100);
  EXPECT_EQ(player()->getItemStepByIndex(10005), 0);
  EXPECT_EQ(player()->getShopItemLimitById(10005), 1);
  ASSERT_NE(player()->getItemStepBy(10002), nullptr);
  EXPECT_EQ(player()->getItemStepBy(10002)->count(), 9u);
}

TEST_F(PlayerQueryTest, LastSeedWarning) {
  session()->cropPackage->setObject(CCString::create("2"), "100003");
  session()->cropPackage->setObject(CCString::create("1"), "350011");
  session()->cropPackage->setObject(CCString::create("5"), "100004");
  // Only an amount equal to the count held in the package is a last seed: 2 of 2 warns, but 3 or 1
  // of 2 does not.
  EXPECT_TRUE(player()->isLastSeed("100003", 2));
  EXPECT_FALSE(player()->isLastSeed("100003", 3));
  EXPECT_FALSE(player()->isLastSeed("100003", 1));

  // With a null id, the dictionary of id to amount is checked entry by entry. The result is true
  // because 100003 uses up its 2, while 100004 keeps 4 of its 5.
  EXPECT_TRUE(player()->isLastSeed(nullptr, texts({{"100003", "2"},
                                                   {"350011", "1"},  // never warned
                                                   {"100004", "1"},
                                                   {"320001", "0"}})));  // not a seed
  // The warning shows the last seeds only, in its last-resource form.
  TillKeep::TKWarnLayer* warn = TillKeep::TKWarnLayer::shared();
  // The warning layer keeps the dictionary it was given, so the same pointer can be compared
  // later.
  engine2d::CCDictionary* shown = warn->getLackDict();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->count(), 1u);
  EXPECT_STREQ(shown->valueForKey("100003")->getCString(), "2");
  EXPECT_FALSE(warn->getBuyWithCash());

  auto* plot = dynamic_cast<TillKeep::TKFarm*>(place(220001));
  ASSERT_NE(plot, nullptr);
  // A farm plot still growing this seed means the seed is not the last one, so neither form warns.
  plot->plantId = 100003;  // still growing somewhere
  EXPECT_FALSE(player()->isLastSeed("100003", 2));
  EXPECT_FALSE(player()->isLastSeed(nullptr, texts({{"100003", "2"}})));
  EXPECT_FALSE(player()->isLastSeed(nullptr, nullptr));
  // The same dictionary pointer shows that the layer was not filled again.
  EXPECT_EQ(warn->getLackDict(), shown);  // not shown again
}

TEST_F(PlayerQueryTest, StageLookupsByItem) {
  // The stage is reset so that views left by other tests are not found.
  gamekit::resetIsoStage();
  engine2d::CCNode* layer = gamekit::isoStage()->getBuildingLayer();
  // Places the model and also adds its initialised view to the building layer; the stage lookups
  // below search these views.
  auto show = [&](int itemId) {
    TKEntity* model = place(itemId);
    TillKeep::TKIsoEntity* view = player()->createTKIsoEntityByItemId(itemId);
    EXPECT_NE(view, nullptr) << itemId;
    view->initData(model);
    layer->addChild(view);
    return view;
  };
  show(240001);
  TillKeep::TKIsoEntity* barn = show(230001);
  show(240001);
  EXPECT_EQ(player()->getBuildingByItemId("240001")->count(), 2u);
  // An id with no views gives an empty array, not null.
  EXPECT_EQ(player()->getBuildingByItemId("240002")->count(), 0u);

  // Debris: the placement fill leaves the model's item id at 0; the stage
  // finds debris by the id of its configuration row all the same, and a
  // debris model given its item id is matched too.
  auto* placement = dynamic_cast<TillKeep::TKPlayerGarbageItemDefault*>(
      TillKeep::TKDatabaseDefault::shared()->objectForKey(650002));
  ASSERT_NE(placement, nullptr);
  // The debris model is filled from the placement row 650002 rather than created by item id.
  TillKeep::TKGarbages* oak = TillKeep::TKGarbages::create();
  oak->setData(placement);
  TillKeep::TKIsoGarbage* oakView = TillKeep::TKIsoGarbage::create();
  oakView->initData(oak);
  layer->addChild(oakView);
  EXPECT_EQ(player()->getBuildingByItemId("600002")->count(), 1u);
  oak->itemId = 600002;
  CCArray* found = player()->getBuildingByItemId("600002");
  ASSERT_EQ(found->count(), 1u);
  EXPECT_EQ(found->objectAtIndex(0), oak);
  oak->garbageRow = nullptr;  // neither row: never matched
  EXPECT_EQ(player()->getBuildingByItemId("600002")->count(), 0u);
  EXPECT_EQ(player()->getStorageById(230001), barn);
  EXPECT_EQ(player()->getStorageById(230002), nullptr);
  {
    gamekit::ScopedNeighbor visit(TillKeep::TKPlayer::create());
    EXPECT_EQ(player()->getStorageById(230001), nullptr);  // whatever the stage holds
  }
  // Once the stage is reset the barn's view is gone, so the storage lookup finds nothing.
  gamekit::resetIsoStage();
  EXPECT_EQ(player()->getStorageById(230001), nullptr);
}

}  // namespace
