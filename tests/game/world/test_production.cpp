// Crop plots, fruit trees, workshops, the wishing well and the simple models
// on the server clock.

#include <gtest/gtest.h>

#include <fstream>

#include "Model/TKActivityGarbages.h"
#include "Model/TKFarm.h"
#include "Model/TKFishpond.h"
#include "Model/TKFruit.h"
#include "Model/TKGarbages.h"
#include "Model/TKModelRows.h"
#include "Model/TKPastureAnimal.h"
#include "Model/TKUnmoveable.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/NotifyUtil.h"
#include "WorldTestEnv.h"
#include "testkit/LogSink.h"

using namespace TillKeep;
using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCObject;
using engine2d::CCString;
using worldtest::kNow;
using worldtest::texts;

namespace {

// The tests below depend on the catalogue times given in these comments. For example, wheat's 120
// s puts its half point at 60 s.
const int kWheat = 100003;      // grows in 120 s
const int kBread = 320004;      // 300 s in the bakery
const int kCornBread = 320002;  // 600 s
const int kBakery = 230012;     // built in 300 s
const int kSugarMill = 230013;  // the tutorial workshop, built in 60 s
const int kAppleTree = 270001;  // a cycle of 3600 s

// Records the notifications of one name while it lives.
class Notes : public CCObject {
 public:
  // Observes every sender of this notification name, because the object filter is nullptr.
  explicit Notes(const char* name) {
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(Notes::onNote), name, nullptr);
  }
  // Unregisters so that no notification reaches a destroyed recorder.
  ~Notes() override { NotifyUtil::shared()->removeAllObservers(this); }
  // Turns a CCInteger payload into decimal text and a CCString into its text, and records "" for
  // any other payload, so mixed payloads compare as one string vector.
  void onNote(CCObject* object) {
    if (auto* number = dynamic_cast<CCInteger*>(object)) {
      values.push_back(std::to_string(number->getValue()));
    } else if (auto* text = dynamic_cast<CCString*>(object)) {
      values.push_back(text->getCString());
    } else {
      values.push_back("");
    }
  }
  // Payloads in arrival order, one per notification.
  std::vector<std::string> values;
};

using Production = worldtest::WorldTest;

TEST_F(Production, CropPlotGrowsOnTheClock) {
  TKFarm* plot = TKFarm::create();
  // A data id and a non-zero place time mark the plot as placed. Without them setState keeps it
  // new, as CropPlotSpeedUpAndEmptyPlots shows.
  plot->dataId = 5;
  plot->placeTime = 1;
  plot->startProduce(std::to_string(kWheat));
  ASSERT_NE(nullptr, plot->productRow);
  EXPECT_EQ(kNow, plot->plantTime);
  struct {
    int after;
    TKEntity::BuildingState state;
    int picture;
    int left;
  } steps[] = {{0, TKEntity::kProducing, 0, 120},
               {60, TKEntity::kProducing, 2, 60},
               {61, TKEntity::kProducingHalfPassed, 2, 59},
               {119, TKEntity::kProducingHalfPassed, 4, 1},
               {120, TKEntity::kReadyToHarvest, 5, 0},
               {300, TKEntity::kReadyToHarvest, 12, -180},  // overdue: beyond 5
               // planted ahead of this clock: never more than the grow time
               {-600, TKEntity::kProducing, 0, 120}};
  for (const auto& step : steps) {
    // The clock is set absolutely, so each step is independent of the one before.
    clock->set(kNow + step.after);
    plot->setState();
    EXPECT_EQ(step.state, plot->getBuildState()) << "after " << step.after;
    EXPECT_EQ(step.picture, plot->getCacheKeyNum()) << "after " << step.after;
    EXPECT_EQ(step.left, plot->getProductTimeLeft()) << "after " << step.after;
  }
}

TEST_F(Production, CropPlotSpeedUpAndEmptyPlots) {
  TKFarm* plot = TKFarm::create();
  plot->dataId = 5;
  plot->placeTime = 1;
  plot->startProduce(std::to_string(kWheat));
  plot->speedUp();
  // After speedUp the wheat is 20 s past ready.
  EXPECT_EQ(-20, plot->getProductTimeLeft());
  const TKEntity::BuildingState previous = plot->previousBuildState;
  plot->setState();
  EXPECT_EQ(TKEntity::kReadyToHarvest, plot->getBuildState());
  EXPECT_EQ(previous, plot->previousBuildState);  // the plot never moves it

  TKFarm* empty = TKFarm::create();
  empty->startProduce("0");
  EXPECT_EQ(nullptr, empty->productRow);
  EXPECT_EQ(0, empty->plantTime);
  EXPECT_EQ(0, empty->getProductTimeLeft());
  EXPECT_EQ(0, empty->getCacheKeyNum());
  empty->setState();  // data id -1: still new
  EXPECT_EQ(TKEntity::kNew, empty->getBuildState());
  // With a data id and a place time, an empty plot waits to produce.
  empty->dataId = 8;
  empty->placeTime = 100;
  empty->setState();
  EXPECT_EQ(TKEntity::kWaitingToProduce, empty->getBuildState());
  empty->placeTime = 0;  // not known to the server yet: the state stays
  empty->setState();
  EXPECT_EQ(TKEntity::kWaitingToProduce, empty->getBuildState());
}

// Sets only the building row, enough for cycle length, fruit table and stages. The plant time
// stays unset until the first query.
TKFruit* appleTree() {
  TKFruit* tree = TKFruit::create();
  tree->buildingRow = TKModelRows::building(kAppleTree);
  return tree;
}

TEST_F(Production, FruitTreeStagesAndWithering) {
  TKFruit* tree = appleTree();
  // The apple row's cycle is 3600.
  EXPECT_EQ(3600, tree->millisToHarvest());
  EXPECT_FALSE(tree->isReadyToHarvest());
  EXPECT_EQ(kNow, tree->plantTime);  // a new tree starts its cycle at the first query
  struct {
    int picked;
    int stage;
  } stages[] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {12, 4}, {13, 5}, {40, 5}};
  for (const auto& s : stages) {
    tree->harvestCnt = s.picked;
    EXPECT_EQ(s.stage, tree->treeStates()) << s.picked << " picked";
  }

  // With nine picks (stage 4) and helpedState 0, the tree counts as withered.
  tree->harvestCnt = 9;
  tree->helpedState = 0;
  EXPECT_TRUE(tree->isWithered());
  tree->setState();
  EXPECT_EQ(TKEntity::kWithered, tree->getBuildState());
  clock->advance(100);
  // Revival resets the four fruit marks and restarts the cycle at the current clock, kNow + 100,
  // while keeping the pick count of 9.
  tree->relive();
  EXPECT_EQ("0,0,0,0", tree->harvestState);
  EXPECT_EQ(kNow + 100, tree->plantTime);
  EXPECT_FALSE(tree->isWithered());
  EXPECT_TRUE(tree->isProducing());
  // 1801 s into the 3600 s cycle is past its half.
  clock->advance(1801);
  EXPECT_TRUE(tree->isProductingHalfPassed());
  clock->advance(1800);  // 3601 s into the cycle
  EXPECT_FALSE(tree->isProducing());
  EXPECT_TRUE(tree->isReadyToHarvest());
  tree->harvestCnt = 13;  // stage 5 stays withered even after a revival
  EXPECT_TRUE(tree->isWithered());
  EXPECT_FALSE(tree->isReadyToHarvest());
}

TEST_F(Production, FruitTreePicking) {
  TKFruit* tree = appleTree();
  tree->harvestCnt = 3;  // stage 2: three fruit
  tree->harvestState = "1,0,1";
  // In "1,0,1" only position 1 is 0, and the hanging list is [1], so 0 marks a fruit still
  // hanging.
  CCArray* hanging = tree->fruitstringArray();
  ASSERT_EQ(1u, hanging->count());
  EXPECT_EQ(1, static_cast<CCInteger*>(hanging->objectAtIndex(0))->getValue());
  EXPECT_EQ(hanging, tree->fruitstringArray());  // kept until the cycle ends
  clock->advance(50);
  // Picking the last hanging fruit ends the cycle: the count rises from 3 to 4, the marks are
  // cleared, the cycle restarts at the clock and the cached list is dropped.
  EXPECT_TRUE(tree->harvestFruit(1));
  EXPECT_EQ(4, tree->harvestCnt);
  EXPECT_EQ("", tree->harvestState);
  EXPECT_EQ(kNow + 50, tree->plantTime);
  EXPECT_EQ(nullptr, tree->hangingFruit);

  TKFruit* young = appleTree();
  young->harvestState = "";
  // Two fruit hang on a stage-1 tree. Picking index 0 fails while index 1 succeeds.
  EXPECT_EQ(2u, young->fruitstringArray()->count());  // stage 1: two fruit
  EXPECT_FALSE(young->harvestFruit(0));
  EXPECT_TRUE(young->harvestFruit(1));

  TKFruit* old = appleTree();
  old->harvestCnt = 20;
  EXPECT_EQ(0u, old->fruitstringArray()->count());  // beyond the table: no fruit

  ASSERT_NE(nullptr, tree->getDestoryItem());
  EXPECT_STREQ("100010", tree->getDestoryItem()->getCString());  // the clearing tool
  ASSERT_NE(nullptr, tree->getFruitpositionArray());
  EXPECT_EQ(26u, tree->getFruitpositionArray()->count());  // a pair for each of 13 fruit
  // The apple row's maximum shown state is 3.
  EXPECT_EQ(3, tree->getMaxshowState());
}

TEST_F(Production, FruitTreeReportsEachChangeOnce) {
  TKFruit* tree = appleTree();
  tree->plantTime = static_cast<int>(kNow);
  // setTreeState returns true only when the state changes, so a repeated call with nothing new
  // returns false.
  EXPECT_TRUE(tree->setTreeState());
  EXPECT_EQ(TKEntity::kProducing, tree->getBuildState());
  EXPECT_FALSE(tree->setTreeState());
  clock->advance(3601);
  EXPECT_TRUE(tree->setTreeState());
  EXPECT_EQ(TKEntity::kReadyToHarvest, tree->getBuildState());
  EXPECT_FALSE(tree->setTreeState());
  tree->speedUp();
  // speedUp puts the plant time 120 s plus one cycle behind the clock: with the clock at kNow +
  // 3601, the plant time becomes kNow - 119.
  EXPECT_EQ(static_cast<int>(kNow + 3601 - 120 - 3600), tree->plantTime);
}

// level and lv are set separately. lv selects the time rate (lv 4 gives 0.8), and level 0 means
// the finished construction has not yet been taken.
TKWorkshop* bakery(int level, int lv) {
  TKWorkshop* workshop = TKWorkshop::create();
  workshop->buildingRow = TKModelRows::building(kBakery);
  workshop->workshopRow = workshop->buildingRow;
  workshop->placeTime = 1;
  workshop->dataId = 3;
  workshop->level = level;
  workshop->lv = lv;
  return workshop;
}

TEST_F(Production, WorkshopQueueOnTheClock) {
  TKWorkshop* workshop = bakery(1, 0);
  const std::string queue = std::to_string(kBread) + ":" + std::to_string(kNow);
  // At 299 s of bread's 300 s the entry is still producing. At 300 s it moves to the produced
  // list.
  clock->advance(299);
  workshop->setWorkInfo(queue);
  ASSERT_EQ(1u, workshop->producingList->size());
  EXPECT_EQ(0u, workshop->producedList->size());
  EXPECT_EQ(static_cast<int>(kNow), workshop->producingList->at(0).time);
  clock->advance(1);
  workshop->setWorkInfo(queue);
  EXPECT_EQ(0u, workshop->producingList->size());
  ASSERT_EQ(1u, workshop->producedList->size());
  EXPECT_EQ(std::to_string(kBread), workshop->producedList->at(0).itemIdText);
  // getWorkInfo gives back the queue as text after parsing.
  EXPECT_STREQ("320004:2000000000", workshop->getWorkInfo()->getCString());

  // Queued products start one after another.
  clock->set(kNow + 10);
  // Both entries carry kNow, but the second starts when the first ends: kNow + 300, at position 1
  // and with extra 0.
  workshop->setWorkInfo(std::to_string(kBread) + ":" + std::to_string(kNow) + "," +
                        std::to_string(kCornBread) + ":" + std::to_string(kNow));
  ASSERT_EQ(2u, workshop->producingList->size());
  EXPECT_EQ(static_cast<int>(kNow), workshop->producingList->at(0).time);
  EXPECT_EQ(static_cast<int>(kNow + 300), workshop->producingList->at(1).time);
  EXPECT_EQ(1, workshop->producingList->at(1).index);
  EXPECT_EQ(0, workshop->producingList->at(1).extra);
}

TEST_F(Production, WorkshopSkipsUnknownProducts) {
  TKWorkshop* workshop = bakery(1, 0);
  testkit::LogSink log;
  workshop->setWorkInfo("999999:1,320004:2,320002");
  // The unknown product is logged and skipped.
  EXPECT_TRUE(log.contains("TKWorkshop::setWorkInfo fail, item not found. ItemId=999999"));
  // The other entries keep their positions; an entry without a time counts
  // from 0 and is finished.
  ASSERT_EQ(2u, workshop->producedList->size());
  EXPECT_EQ(1, workshop->producedList->at(0).index);
  EXPECT_EQ(2, workshop->producedList->at(1).index);
  EXPECT_EQ(0, workshop->producedList->at(1).time);

  // A work_info without ":" is dropped by setData as a whole: both texts are empty and both lists
  // are cleared.
  workshop->setData(texts({{"itemid", "230012"}, {"work_info", "320004"}, {"place_time", "1"}}));
  EXPECT_EQ("", workshop->workInfo);
  EXPECT_EQ("", workshop->workInfoText);
  EXPECT_TRUE(workshop->producedList->empty());
  EXPECT_TRUE(workshop->producingList->empty());
  EXPECT_EQ(workshop->buildingRow, workshop->workshopRow);
}

TEST_F(Production, WorkshopReduceRates) {
  struct {
    int row;
    int lv;
    bool buff;
    float rate;
  } cases[] = {{230012, 0, false, 1.0f},  {230012, 4, true, 0.8f},   {230012, 1, false, 0.95f},
               {230033, 5, false, 0.75f}, {280001, 2, true, 0.9f},   {280001, 6, true, 0.85f},
               {230034, 1, true, 0.85f},  {230034, 3, false, 0.85f}, {230034, 4, true, 0.8f},
               {230034, 5, false, 1.0f}};
  for (const auto& c : cases) {
    // Buff id 3 is the one that counts, and -1 means no buff. The expiry is 60 s ahead.
    session()->merchantBuffId = c.buff ? 3 : -1;
    session()->merchantBuffExpireTime = static_cast<int>(kNow + 60);
    TKWorkshop* workshop = TKWorkshop::create();
    workshop->buildingRow = TKModelRows::building(c.row);
    workshop->lv = c.lv;
    EXPECT_FLOAT_EQ(c.rate, workshop->calculateReduceTimeRate())
        << c.row << " lv " << c.lv << (c.buff ? " with buff" : "");
  }
  // A buff that has ended, or another buff, does nothing.
  TKWorkshop* workshop = TKWorkshop::create();
  workshop->buildingRow = TKModelRows::building(230034);
  session()->merchantBuffId = 3;
  // A buff whose expiry equals the clock counts as ended.
  session()->merchantBuffExpireTime = static_cast<int>(kNow);
  EXPECT_FLOAT_EQ(1.0f, workshop->calculateReduceTimeRate());
  session()->merchantBuffId = 2;
  session()->merchantBuffExpireTime = static_cast<int>(kNow + 60);
  EXPECT_FLOAT_EQ(1.0f, workshop->calculateReduceTimeRate());
}

TEST_F(Production, WorkshopRateShortensProduction) {
  TKWorkshop* workshop = bakery(1, 4);  // 0.8: bread in 240 s
  clock->advance(240);
  // At 0.8, bread takes 240 s and is finished at kNow + 240. The corn bread, now first in the
  // producing list, keeps kNow as its start.
  workshop->setWorkInfo("320004:" + std::to_string(kNow) + ",320002:" + std::to_string(kNow));
  EXPECT_EQ(1u, workshop->producedList->size());
  ASSERT_EQ(1u, workshop->producingList->size());
  EXPECT_EQ(static_cast<int>(kNow), workshop->producingList->at(0).time);
}

TEST_F(Production, QueueChainsWithTheWorkshopRate) {
  TKWorkshop* workshop = bakery(1, 4);  // 0.8: bread 240 s, corn bread 480 s
  clock->set(kNow + 10);
  workshop->setWorkInfo("320004:" + std::to_string(kNow) + ",320002:" + std::to_string(kNow) +
                        ",320003:" + std::to_string(kNow));
  ASSERT_EQ(3u, workshop->producingList->size());
  EXPECT_EQ(static_cast<int>(kNow + 240), workshop->producingList->at(1).time);
  // Starts chain with the rate: 240 s for bread, then 480 s for corn bread, so the third entry
  // starts at kNow + 720.
  EXPECT_EQ(static_cast<int>(kNow + 240 + 480), workshop->producingList->at(2).time);
  EXPECT_EQ(240, workshop->productionSeconds(TKModelRows::item(kBread)));
  // A null item gives 0 seconds.
  EXPECT_EQ(0, workshop->productionSeconds(nullptr));
}

// A catalogue document of its own for the duration of a test.
class ScopedCatalogue {
 public:
  // Purges both shared catalogue objects so the next lookup reads this file. The rows go into a
  // fresh temporary directory, which becomes the resource root.
  explicit ScopedCatalogue(const std::string& rows) {
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    const std::string dir = gamekit::makeTempDir();
    // The temporary stream is flushed and closed at the end of this statement, before any lookup
    // reads the file.
    std::ofstream(dir + "database.local.xml") << "<database>" << rows << "</database>";
    engine2d::CCFileUtilsLinux::setResourceRoot(dir);
  }
  // Purges again and restores the game resources, so later tests read the real catalogue.
  ~ScopedCatalogue() {
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    gamekit::useGameResources();
  }
};

TEST_F(Production, ReducedTimesAreTruncatedToWholeSeconds) {
  // A bakery and products whose reduced times are not whole seconds.
  ScopedCatalogue catalogue(
      "<Group name=\"Building\"/><Building id=\"230012\" type=\"workshop\"/>"
      "<Group name=\"Item\"/><Item id=\"901\" second_to_output=\"30\"/>"
      "<Item id=\"902\" second_to_output=\"64\"/>");
  struct {
    int lv;
    int item;
    int seconds;               // rate x time, truncated
  } cases[] = {{1, 901, 28},   // 0.95 x 30 = 28.5
               {4, 902, 51},   // 0.8 x 64 = 51.2
               {5, 902, 48},   // 0.75 x 64 = 48
               {1, 902, 60}};  // 0.95 x 64 = 60.8
  for (const auto& c : cases) {
    TKWorkshop* workshop = bakery(1, c.lv);
    const std::string id = std::to_string(c.item);
    EXPECT_EQ(c.seconds, workshop->productionSeconds(TKModelRows::item(c.item)))
        << c.lv << " " << id;
    // The product is finished at start + seconds, not a second later, and
    // the next one starts there.
    clock->set(kNow + c.seconds - 1);
    workshop->setWorkInfo(id + ":" + std::to_string(kNow) + "," + id + ":" + std::to_string(kNow));
    ASSERT_EQ(2u, workshop->producingList->size()) << c.lv << " " << id;
    EXPECT_EQ(static_cast<int>(kNow + c.seconds), workshop->producingList->at(1).time);
    // At exactly start + seconds, the single entry counts as finished.
    clock->set(kNow + c.seconds);
    workshop->setWorkInfo(id + ":" + std::to_string(kNow));
    EXPECT_EQ(1u, workshop->producedList->size()) << c.lv << " " << id;
  }
}

TEST_F(Production, AMerchantBuffTakesEffectWhenTheQueueIsParsedAgain) {
  // At login the workshops are parsed before the merchant's buff is known;
  // the state queries never re-parse, so whoever learns of the buff parses
  // the queue again.
  session()->merchantBuffId = -1;
  TKWorkshop* workshop = bakery(1, 0);
  const std::string queue = "320004:" + std::to_string(kNow);
  clock->set(kNow + 260);  // between 255 s (with the buff) and 300 s
  workshop->setWorkInfo(queue);
  EXPECT_TRUE(workshop->isProducing());
  session()->merchantBuffId = 3;
  session()->merchantBuffExpireTime = static_cast<int>(kNow + 3600);
  // setState alone keeps the old parse, so the workshop still counts as producing.
  workshop->setState();
  EXPECT_TRUE(workshop->isProducing());
  EXPECT_FALSE(workshop->isReadyToHarvest());
  // Re-parsing its own queue text applies 0.85, so bread takes 255 s and is ready at 260 s.
  workshop->setWorkInfo(workshop->workInfoText);
  EXPECT_FALSE(workshop->isProducing());
  EXPECT_TRUE(workshop->isReadyToHarvest());
  // Clears the buff so later lookups in this test see none.
  session()->merchantBuffId = -1;
}

TEST_F(Production, WorkshopBuildingStates) {
  Notes changes("WORKSHOP_STATE_CHANGE");
  TKWorkshop* workshop = bakery(0, 0);
  // A place time of 0 keeps the workshop new.
  workshop->placeTime = 0;
  workshop->setState();
  EXPECT_EQ(TKEntity::kNew, workshop->getBuildState());
  EXPECT_TRUE(changes.values.empty());  // new was the state already

  workshop->placeTime = static_cast<int>(kNow - 100);
  workshop->setState();
  EXPECT_EQ(TKEntity::kConstructing, workshop->getBuildState());
  clock->advance(200);  // 300 s since placing
  workshop->setState();
  EXPECT_EQ(TKEntity::kConstructionComplete, workshop->getBuildState());
  workshop->level = 1;  // the completed construction was taken
  // An empty queue after taking the construction means waiting to produce.
  workshop->setWorkInfo("");
  workshop->setState();
  EXPECT_EQ(TKEntity::kWaitingToProduce, workshop->getBuildState());
  workshop->setWorkInfo("320004:" + std::to_string(kNow));
  workshop->setState();
  EXPECT_EQ(TKEntity::kWaitingToProduce, workshop->getBuildState());  // producing, shown idle
  EXPECT_TRUE(workshop->isProducing());
  // setState reads workInfoText here: with "0", the same producing queue is shown as kProducing.
  workshop->workInfoText = "0";
  workshop->setState();
  EXPECT_EQ(TKEntity::kProducing, workshop->getBuildState());
  clock->advance(300);
  workshop->setWorkInfo("320004:" + std::to_string(kNow));
  workshop->setState();
  // A second setState with no change adds no notification.
  workshop->setState();
  EXPECT_EQ(TKEntity::kReadyToHarvest, workshop->getBuildState());
  std::vector<std::string> expected = {"0", "1", "4", "5", "2"};
  // One notification per actual change, five in all. The first setState sent none because the
  // state was already new.
  EXPECT_EQ(expected, changes.values);
}

TEST_F(Production, WorkshopWithoutBuildTime) {
  TKWorkshop* workshop = TKWorkshop::create();
  // With a build time of 0 there is neither construction nor completion. A workshop at level 2
  // also shows neither, although it was placed now.
  workshop->buildingRow = TKModelRows::building(220001);  // build_time 0
  workshop->placeTime = static_cast<int>(kNow);
  EXPECT_FALSE(workshop->isConstructing());
  EXPECT_FALSE(workshop->isConstructionComplete());
  TKWorkshop* built = bakery(2, 0);
  built->placeTime = static_cast<int>(kNow);
  EXPECT_FALSE(built->isConstructing());
  EXPECT_FALSE(built->isConstructionComplete());
}

TEST_F(Production, TutorialWorkshopAnnouncesItsCompletion) {
  Notes tutorial("NEW_TUTORIALNOTIFY");
  for (int guide : {0, 1}) {
    session()->useGuide1 = guide;
    TKWorkshop* mill = TKWorkshop::create();
    mill->setData(
        texts({{"itemid", "230013"}, {"dataid", "4"}, {"place_time", std::to_string(kNow - 60)}}));
    mill->buildingRow = TKModelRows::building(kSugarMill);
    mill->workshopRow = mill->buildingRow;
    mill->setState();
    EXPECT_EQ(TKEntity::kConstructionComplete, mill->getBuildState());
  }
  // Across both guide settings only one announcement is sent, carrying the mill's id.
  ASSERT_EQ(1u, tutorial.values.size());
  EXPECT_EQ("completed230013", tutorial.values[0]);
  TKWorkshop* other = bakery(0, 0);
  other->placeTime = static_cast<int>(kNow - 300);
  // A completed bakery sends no tutorial announcement.
  other->setState();
  EXPECT_EQ(1u, tutorial.values.size());
}

TEST_F(Production, WishingWellQueue) {
  TKWishWell* well = TKWishWell::create();
  // The queue lists stay null until a queue is parsed.
  EXPECT_EQ(nullptr, well->producingList);
  EXPECT_EQ(nullptr, well->producedList);
  testkit::LogSink log;
  well->setData(texts({{"itemid", "240004"},
                       {"cost_coin", "300"},
                       {"place_time", "1"},
                       {"work_info",
                        "320004:2:100,320002:1:200,999999:4:250,320003:3:300,335001:1:400,"
                        "335002:1:500,100003:4:600"}}));
  EXPECT_EQ(300, well->costCoin);
  EXPECT_TRUE(log.contains("ItemId=999999"));
  // Entries read "itemId:extra:time". The unknown entry at position 2 is logged and skipped, the
  // others keep their positions.
  ASSERT_EQ(3u, well->producingList->size());  // positions 0, 1 and 3
  ASSERT_EQ(3u, well->producedList->size());   // positions 4 to 6
  const TKEntity::ProducingInfo& first = well->producingList->at(0);
  EXPECT_EQ("320004", first.itemIdText);
  EXPECT_EQ(2, first.extra);
  EXPECT_EQ(100, first.time);
  EXPECT_EQ(3, well->producingList->at(2).index);
  EXPECT_EQ(4, well->producedList->at(0).index);
  EXPECT_EQ(6, well->producedList->at(2).index);

  well->setWorkInfo("320004");  // only the fill drops a queue without ":"
  ASSERT_EQ(1u, well->producingList->size());
  EXPECT_EQ(0, well->producingList->at(0).time);
  // Through setData, a queue without ":" is dropped, and a missing cost_coin resets the cost to 0.
  well->setData(texts({{"itemid", "240004"}, {"work_info", "320004"}}));
  EXPECT_EQ("", well->workInfoText);
  EXPECT_TRUE(well->producingList->empty());
  EXPECT_TRUE(well->producedList->empty());
  EXPECT_EQ(0, well->costCoin);
}

TEST_F(Production, WishingWellParsesAsAWellThroughTheWorkshopType) {
  TKWishWell* well = TKWishWell::create();
  TKWorkshop* asWorkshop = well;
  // "itemId:extra:time": a workshop parser would read 2 as the start and
  // call the first entry finished long ago.
  asWorkshop->setWorkInfo("320004:2:100,320002:1:200,320003:3:300,335001:1:400,335002:1:500");
  // Four entries at positions 0–3 are producing and one, at position 4, is produced, each read as
  // a well entry.
  ASSERT_EQ(4u, well->producingList->size());
  ASSERT_EQ(1u, well->producedList->size());
  EXPECT_EQ(2, well->producingList->at(0).extra);
  EXPECT_EQ(100, well->producingList->at(0).time);
  EXPECT_EQ(4, well->producedList->at(0).index);
}

TEST_F(Production, ServerNumbersOutOfRangeAreClamped) {
  // Texts beyond the int range read as its ends, not as whatever atoi gives.
  TKWishWell* well = TKWishWell::create();
  // The extra is clamped to the int maximum and the time to the int minimum.
  well->setWorkInfo("320004:99999999999:-99999999999");
  ASSERT_EQ(1u, well->producingList->size());
  EXPECT_EQ(2147483647, well->producingList->at(0).extra);
  EXPECT_EQ(-2147483647 - 1, well->producingList->at(0).time);
  TKWorkshop* workshop = bakery(1, 0);
  // A workshop start beyond the int range reads as the int maximum.
  workshop->setWorkInfo("320004:99999999999");
  ASSERT_EQ(1u, workshop->producingList->size());
  EXPECT_EQ(2147483647, workshop->producingList->at(0).time);
}

TEST_F(Production, WishingWellSettings) {
  activePlayer()->level = 23;
  TKWishWell* well = TKWishWell::create();
  well->setWishWellData(texts({{"openItems", "320004:2,320002:5,bad"},
                               {"wishingItems", "320004:3:50,100003:10:20"},
                               {"wishingTimes", "60,120,180,240,300"},
                               {"gridPoints", "5,10"},
                               {"cdTime", "86400"},
                               {"upgradeCoin", "1000,2000"}}));
  // The player level is copied from the active player.
  EXPECT_EQ(23, well->playerLevel);
  ASSERT_NE(nullptr, well->producingList);
  ASSERT_NE(nullptr, well->openItemCounts);
  EXPECT_STREQ("2", well->openItemCounts->valueForKey("320004")->getCString());
  EXPECT_STREQ("5", well->openItemCounts->valueForKey("320002")->getCString());
  // "bad" has no ":" and is left out, so only two open items remain.
  EXPECT_EQ(2u, well->openItemCounts->count());
  auto* second = dynamic_cast<CCArray*>(well->wishingItemParts->objectForKey("1"));
  ASSERT_NE(nullptr, second);
  ASSERT_EQ(3u, second->count());
  // Wishing items are split per index: index "1" holds the three parts of "100003:10:20", and part
  // 1 is "10".
  EXPECT_STREQ("10", static_cast<CCString*>(second->objectAtIndex(1))->getCString());
  EXPECT_EQ(5u, well->wishingTimeByIndex->count());
  // Times are keyed from "0", so "4" is the fifth time, 300.
  EXPECT_STREQ("300", well->wishingTimeByIndex->valueForKey("4")->getCString());
  EXPECT_EQ("86400", well->cdTime);

  CCDictionary* grid = well->gridPointByIndex;
  // A call with only openItems replaces the open items with one entry and clears the grid text.
  well->setWishWellData(texts({{"openItems", "320003:1"}}));
  EXPECT_EQ("", well->gridPointsText);
  EXPECT_EQ(grid, well->gridPointByIndex);  // an empty text keeps the map
  EXPECT_STREQ("10", well->gridPointByIndex->valueForKey("1")->getCString());
  EXPECT_EQ(1u, well->openItemCounts->count());
}

TEST_F(Production, FishpondCycle) {
  TKFishpond* pond = TKFishpond::create();
  pond->buildingRow = TKModelRows::building(245001);  // cd_time 3600
  // With a 3600 s cycle planted 3599 s ago, 1 s is left. One second later production is over, and
  // ten seconds after that 10 s are overdue.
  pond->plantTime = static_cast<int>(kNow - 3599);
  EXPECT_TRUE(pond->isProducing());
  EXPECT_EQ(1, pond->getProductTimeLeft());
  clock->advance(1);
  EXPECT_FALSE(pond->isProducing());
  clock->advance(10);
  EXPECT_EQ(-10, pond->getProductTimeLeft());
  // The lock starts false and follows its setter.
  EXPECT_FALSE(pond->getIslock());
  pond->setIslock(true);
  EXPECT_TRUE(pond->getIslock());
}

TEST_F(Production, FixedBuildingsAndDebris) {
  TKBuildingDefault* farmhouse = TKModelRows::building(200001);  // iso_pos 10_60
  ASSERT_NE(nullptr, farmhouse);
  // Remembers the row's reference count, so the checks below show what each model adds and gives
  // back.
  unsigned int references = farmhouse->retainCount();
  // Models made inside this pool are released at pop, which is where their hold on the row must
  // end.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  {
    TKUnmoveable* fixed = TKUnmoveable::create();
    // A null row leaves the item id at 0.
    fixed->setData(static_cast<TKBuildingDefault*>(nullptr));
    EXPECT_EQ(0, fixed->itemId);
    // setData takes the position from the row (iso_pos "10_60") and adds one reference to it.
    fixed->setData(farmhouse);
    EXPECT_EQ(10, fixed->isoX);
    EXPECT_EQ(60, fixed->isoY);
    EXPECT_EQ(200001, fixed->itemId);
    EXPECT_EQ(references + 1, farmhouse->retainCount());
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(references, farmhouse->retainCount());

  // A manager may set the row directly: the model does not own it then, and
  // destroying the model leaves the catalogue's row alone.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  {
    TKUnmoveable* assigned = TKUnmoveable::create();
    // A direct assignment adds no reference. "replaced" holds farmhouse through setData and keeps
    // that reference after its field points to the bakery row; both end when the pool pops.
    assigned->buildingRow = farmhouse;
    TKUnmoveable* replaced = TKUnmoveable::create();
    replaced->setData(farmhouse);
    replaced->buildingRow = TKModelRows::building(kBakery);
    EXPECT_EQ(references + 1, farmhouse->retainCount());
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(references, farmhouse->retainCount());

  struct {
    int placement;
    int dataId;
    int inputId;
    const char* subType;
    int locked;
  } debris[] = {{650002, 102, 100010, "", 0},   // tools 100010|100011: the first
                {650012, 112, 100007, "expand", 1},  // locked land: its price's first material
                {650013, 113, 390001, "", 0}};
  for (const auto& d : debris) {
    auto* row = dynamic_cast<TKPlayerGarbageItemDefault*>(
        TKDatabaseDefault::shared()->objectForKey(d.placement));
    ASSERT_NE(nullptr, row) << d.placement;
    TKGarbages* garbage = TKGarbages::create();
    garbage->setData(row);
    EXPECT_EQ(d.dataId, garbage->dataId);
    EXPECT_EQ(d.inputId, garbage->getInputId()) << d.placement;
    EXPECT_EQ(d.subType, garbage->subType);
    EXPECT_EQ(d.locked, garbage->isLock);
    // Debris takes its data id from the row but keeps item id 0.
    EXPECT_EQ(0, garbage->itemId);
  }
  TKGarbages* bare = TKGarbages::create();
  // Debris without a row needs no tool, and an event debris with row 610002 needs 100011.
  EXPECT_EQ(0, bare->getInputId());
  TKActivityGarbages* mushroom = TKActivityGarbages::create();
  EXPECT_EQ(0, mushroom->getInputId());
  mushroom->activityGarbageRow = TKModelRows::activityGarbage(610002);
  EXPECT_EQ(100011, mushroom->getInputId());
}

TEST_F(Production, PastureAnimalRow) {
  TKPastureAnimal* animal = TKPastureAnimal::create();
  animal->itemId = 77;
  // An unknown id leaves the row null and the item id at 77.
  animal->setanimalItem(999999);
  EXPECT_EQ(nullptr, animal->animalRow);
  EXPECT_EQ(77, animal->itemId);
  animal->setanimalItem(kAppleTree);  // a building row is no animal row
  EXPECT_EQ(nullptr, animal->animalRow);
  // A real animal id sets both the row and the item id.
  animal->setanimalItem(10002);
  ASSERT_NE(nullptr, animal->animalRow);
  EXPECT_EQ(10002, animal->itemId);
}

}  // namespace

namespace {

// Server times are outside input: the extremes of the int range must give
// answers, not overflow.
TEST_F(Production, ExtremeTimesStayInRange) {
  const int lowest = -2147483647 - 1;
  const int highest = 2147483647;
  TKFarm* plot = TKFarm::create();
  plot->startProduce(std::to_string(kWheat));
  plot->plantTime = lowest;
  // Planted at the int minimum, the time left saturates at the int minimum, and the picture is
  // past the ready picture 5.
  EXPECT_EQ(lowest, plot->getProductTimeLeft());
  EXPECT_GT(plot->getCacheKeyNum(), 5);
  plot->plantTime = highest;
  EXPECT_EQ(120, plot->getProductTimeLeft());  // at most the grow time
  // There is no expectation here: the call only has to finish with these times.
  plot->setState();

  TKFruit* tree = appleTree();
  tree->plantTime = lowest;
  // A tree planted at the int minimum is ready and no longer producing.
  EXPECT_TRUE(tree->isReadyToHarvest());
  EXPECT_FALSE(tree->isProducing());
  tree->harvestCnt = highest;
  tree->harvestFruit(0);
  // Picking with the count at the int maximum leaves it there.
  EXPECT_EQ(highest, tree->harvestCnt);

  TKWorkshop* workshop = bakery(0, 0);
  // A place time at the int minimum does not count as constructing.
  workshop->placeTime = lowest;
  EXPECT_FALSE(workshop->isConstructing());
  workshop->setWorkInfo("320002:" + std::to_string(highest) + ",320004:5");
  workshop->setState();

  {
    // A crop of one second planted at the far end of the clock, seen at its
    // near end: its time left is at most its grow time, so it shows look 0;
    // planted at the near end and seen at the far end, its picture lies far
    // above the int range.
    ScopedCatalogue catalogue(
        "<Group name=\"Item\"/><Item id=\"903\" type=\"crop\" data_type=\"seed\" "
        "grow_second=\"1\"/>");
    TKFarm* fast = TKFarm::create();
    fast->startProduce("903");
    fast->plantTime = highest;
    clock->set(lowest);
    EXPECT_EQ(0, fast->getCacheKeyNum());
    EXPECT_EQ(1, fast->getProductTimeLeft());
    fast->plantTime = lowest;
    clock->set(highest);
    // The picture clamps to the int maximum.
    EXPECT_EQ(highest, fast->getCacheKeyNum());
    // Restores the clock before the catalogue scope ends, so the pond checks run at kNow.
    clock->set(kNow);
  }

  TKFishpond* pond = TKFishpond::create();
  pond->buildingRow = TKModelRows::building(245001);
  pond->plantTime = highest;
  // Unlike the crop, the pond's time left is not capped at its cycle. The expectation uses 3600LL
  // so the expected value itself is computed without int overflow.
  EXPECT_EQ(3600LL + highest - kNow, pond->getProductTimeLeft());
  pond->plantTime = lowest;
  // Planted at the int minimum, the pond's time left saturates at the int minimum.
  EXPECT_EQ(lowest, pond->getProductTimeLeft());
}

}  // namespace
