// Workshops without a server: looks by state, the queue's gates and timing,
// ripening on the tick, the pile, the storage gate of the harvest, the
// product speed-up and the upgrade check.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKConstructCompleteAnimation.h"
#include "View/Widget/TKWorkshopNode.h"
#include "WorkshopServerEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ClickTipsProbe.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCString;
using TillKeep::TKEntity;
using TillKeep::TKIsoWorkshop;
using TillKeep::TKWorkshop;

namespace {

// 1 when the progress bar is the popup shown now (for a workshop), else 0.
int barsShown() {
  // The cast yields null for any other popup and for no popup at all, so both count as 0; the
  // cases compare this with 0 or 1.
  return dynamic_cast<TillKeep::ProgressBar*>(gamekit::currentPopup()) != nullptr ? 1 : 0;
}

// The device clock is pinned here in SetUp, and every start time, place time and expected time
// below is written as an offset from it. Offsets up to a few thousand seconds still fit the int
// fields the models store times in.
constexpr long long kNow = 2000000000;
constexpr int kMill = 230013;   // sugar, 120 s, needs 1 sugarcane
constexpr int kJam = 230033;    // apple jam, 600 s; rates 0.95 .. 0.75 by level
constexpr int kDairy = 230034;  // plain rates: 0.85 at lv 3, 0.8 at lv 4
constexpr int kMine = 230025;
constexpr int kSugar = 334005;
constexpr int kAppleJam = 335001;  // 600 s, needs 2 x 100101 and 1 sugar
constexpr int kSugarcane = 100705;

// Views of their own (data id 7, which the server does not know) on a
// logged-in farm: the commands they send are pending while a case runs, so
// what the view does at once is what is seen.
class IsoWorkshop : public isotest::WorkshopServerTest {
 protected:
  // The ASSERT aborts the case if login fails, so no case runs against an empty model.
  void SetUp() override {
    WorkshopServerTest::SetUp();
    ASSERT_TRUE(login());
    // The clock is pinned only after login, so login itself sees the real time.
    clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
    // Level 20 and a material cap of 100 override the seed farm's values, so level gates and the
    // storage check start from known figures; single cases lower or raise them.
    me()->level = 20;
    me()->materialMax = 100;
    gamekit::resetScrollingTexts();
    gamekit::resetClickTips();
    gamekit::resetPopupManager();
    gamekit::resetPopupManager();
  }
  // Every view made by workshop() is disposed here. The cursor tool is cleared because hold()
  // leaves one installed.
  void TearDown() override {
    for (TKIsoWorkshop* view : views) view->dispose();
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    gamekit::resetPopupManager();
    TillKeep::TKWarnLayer::shared()->purgePopup();
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // Both read the live objects that login() filled, so a change made through them is what the
  // views see.
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  // A built workshop of `itemId` at upgrade level `lv` with `grids` slots.
  TKIsoWorkshop* workshop(int itemId, int lv = 1, int grids = 3, int level = 1,
                          int placedAgo = 100000) {
    // The model is built by hand rather than read from the server. The defaults give a finished
    // workshop placed 100000 s before kNow; level 0 with a small placedAgo gives one still under
    // construction, e.g. 10 s old for the mill's 60-s build.
    TKWorkshop* model = TKWorkshop::create();
    model->dataId = 7;
    model->itemId = itemId;
    model->placeTime = static_cast<int>(kNow - placedAgo);
    model->isoX = 10;
    model->isoY = 10;
    model->level = level;
    model->lv = lv;
    model->grids = grids;
    engine2d::CCDictionary* data = engine2d::CCDictionary::create();
    data->setObject(CCString::createWithFormat("%d", itemId), "itemid");
    model->buildingRow = TillKeep::TKModelRows::building(itemId);
    // The workshop row is the same building row.
    model->workshopRow = model->buildingRow;
    TKIsoWorkshop* view = TKIsoWorkshop::create();
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    view->initData(model);
    // setState runs after initData, so the build state is derived from the fields set above.
    model->setState();
    // Kept so TearDown can dispose of it.
    views.push_back(view);
    return view;
  }
  // These return the model's own lists, so cases can set up a queue or a pile by editing them.
  static TKEntity::ProducingList& producing(TKIsoWorkshop* v) {
    return *v->getModel()->producingList;
  }
  static TKEntity::ProducingList& ripe(TKIsoWorkshop* v) { return *v->getModel()->producedList; }
  // Appends straight to the queue: no materials are taken and no command is sent, unlike
  // checkProduce or productCallback.
  static void queue(TKIsoWorkshop* v, int itemId, long long start) {
    TKEntity::ProducingInfo info;
    info.itemIdText = std::to_string(itemId);
    info.time = static_cast<int>(start);
    producing(v).push_back(info);
  }
  // Holds a drag tool of product `itemId` taken from `target`.
  void hold(TKIsoWorkshop* target, int itemId) {
    // The tool is installed as the cursor's current tool with this workshop as its target, the
    // state a drag from its menu leaves.
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->item = TillKeep::TKModelRows::item(itemId);
    tool->kind = 0;
    tool->target = target;
    tool->imageName = std::to_string(itemId) + ".png";
    TillKeep::CursorController::shared()->setCurrentTool(tool);
  }
  // Sets an absolute count by adding the difference: holding 7, stock(id, 10) adds 3 and stock(id,
  // 0) takes 7.
  void stock(int itemId, int count) {
    session()->updatePackageItemCountById(itemId,
                                          count - session()->getItemCountInPackageById(itemId));
  }
  std::vector<TKIsoWorkshop*> views;
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

TEST_F(IsoWorkshop, TimeLeftAndTotalFollowTheLevelFactor) {
  struct Case {
    int building, lv;
    int age;
    int left, total;
  } cases[] = {
      {kDairy, 4, 0, 480, 600},    // 0.8 x 600, the total stays unfactored
      {kDairy, 1, 100, 500, 600},  // 1.0
      {kJam, 2, 100, 440, 600},    // 0.9 x 600 - 100
      {kJam, 5, 500, 0, 600},      // 0.75 x 600 is over: never negative
      {kDairy, 1, -50, 650, 600},  // starts in the future: more than its time
  };
  // Each case queues the 600-s apple jam whatever the building makes, so only the building's rate
  // and the age change the result: jam at lv 2 is 0.9 × 600 = 540, less 100 s of age, giving 440.
  for (const Case& c : cases) {
    TKIsoWorkshop* v = workshop(c.building, c.lv);
    queue(v, kAppleJam, kNow - c.age);
    EXPECT_EQ(c.left, v->getLeftTime()) << c.building << " lv " << c.lv << " age " << c.age;
    EXPECT_EQ(c.total, v->getTotalTime()) << c.building;
  }
  // the newbie guide's product takes 20 s, for the time left and the total
  TKIsoWorkshop* mill = workshop(kMill);
  // Sugar takes 120 s and started 5 s ago: 115 left. With the guide flag set the same product
  // counts 20 s: 15 left.
  queue(mill, kSugar, kNow - 5);
  EXPECT_EQ(115, mill->getLeftTime());
  session()->useGuide1 = 1;
  EXPECT_EQ(15, mill->getLeftTime());
  EXPECT_EQ(20, mill->getTotalTime());
  session()->useGuide1 = 0;
  // nothing queued: nothing to wait for
  EXPECT_EQ(0, workshop(kDairy)->getLeftTime());
}

// Each productCallback appends a product; the first starts at kNow and each later one at the
// previous start plus its factored time, here 0.9 × 600 = 540.
TEST_F(IsoWorkshop, ProductsChainBehindTheLastOne) {
  TKIsoWorkshop* v = workshop(kJam, 2);  // 0.9
  v->productCallback(kAppleJam);
  v->productCallback(kAppleJam);
  ASSERT_EQ(2u, producing(v).size());
  EXPECT_EQ(kNow, producing(v)[0].time);
  EXPECT_EQ(kNow + 540, producing(v)[1].time);
  EXPECT_EQ(540 + 540, v->getAllProductTotalTime());
  // behind a product sped up into the future the chain goes on from there
  producing(v)[1].time = static_cast<int>(kNow + 1000);
  v->productCallback(kAppleJam);
  EXPECT_EQ(kNow + 1540, producing(v)[2].time);
}

TEST_F(IsoWorkshop, QueueGates) {
  // Ten canes; each accepted sugar takes one, which the count after the loop checks.
  stock(kSugarcane, 10);
  struct Case {
    const char* name;
    int building, grids, queued, ripe;
    bool added;
    const char* said;
  } cases[] = {
      {"free slot", kMill, 3, 0, 0, true, nullptr},
      {"six ripe still take one", kMill, 3, 0, 6, true, nullptr},
      {"seven ripe stop the queue", kMill, 3, 0, 7, false, "workshopRipeFull"},
      {"all slots taken", kMill, 3, 3, 0, false, "workshopIsFull"},
  };
  // Each case takes a fresh mill, so queue and pile counts do not carry over.
  for (const Case& c : cases) {
    gamekit::resetScrollingTexts();
    TKIsoWorkshop* v = workshop(c.building, 1, c.grids);
    // Queued sugars start 120 s apart, each behind the one before; three fill all three slots.
    for (int i = 0; i < c.queued; ++i) queue(v, kSugar, kNow + 120 * i);
    for (int i = 0; i < c.ripe; ++i) {
      TKEntity::ProducingInfo info;
      info.itemIdText = std::to_string(kSugar);
      ripe(v).push_back(info);
    }
    hold(v, kSugar);
    const size_t before = producing(v).size();
    v->checkProduce(kSugar);
    // Added means exactly one more entry.
    EXPECT_EQ(c.added, producing(v).size() == before + 1) << c.name;
    if (c.said != nullptr) {
      ASSERT_EQ(1u, gamekit::scrollingTexts().size()) << c.name;
      EXPECT_EQ(TillKeep::TKLocalization::sharedLocalization()->getRawText(c.said),
                gamekit::scrollingTexts()[0])
          << c.name;
    }
  }
  // the materials of the two accepted products left the package
  EXPECT_EQ(8, session()->getItemCountInPackageById(kSugarcane));
  // the mine has no slot limit
  TKIsoWorkshop* mine = workshop(kMine, 1, 1);
  queue(mine, kSugar, kNow);
  queue(mine, kSugar, kNow);
  EXPECT_FALSE(mine->isFull());
}

// Apple jam needs 2 of item 100101 and 1 sugar; holding 1 and 0, one of each is missing.
TEST_F(IsoWorkshop, MissingMaterialsOpenTheWarningAndBuyingTakesOnlyWhatIsThere) {
  TKIsoWorkshop* v = workshop(kJam, 1);
  stock(100101, 1);  // 2 needed
  stock(kSugar, 0);  // 1 needed
  hold(v, kAppleJam);
  v->checkProduce(kAppleJam);
  EXPECT_TRUE(producing(v).empty());
  TillKeep::TKWarnLayer* warn = TillKeep::TKWarnLayer::shared();
  ASSERT_NE(nullptr, warn->getLackDict());
  EXPECT_EQ(2u, warn->getLackDict()->count());
  // The warning keys each missing item by its id as text and holds the count missing, not the
  // count needed.
  EXPECT_STREQ("1", warn->getLackDict()->valueForKey("100101")->getCString());
  EXPECT_STREQ("1", warn->getLackDict()->valueForKey(std::to_string(kSugar))->getCString());
  EXPECT_TRUE(warn->getBuyWithCash());
  EXPECT_EQ(v, warn->getEntity());
  // paid for: the product is queued and the package keeps no debt
  v->buyNeedSourceBack();
  ASSERT_EQ(1u, producing(v).size());
  EXPECT_EQ(0, session()->getItemCountInPackageById(100101));
  EXPECT_EQ(0, session()->getItemCountInPackageById(kSugar));
}

// Sugars started 300, 180 and 60 s ago at 120 s each: the first two are done at kNow, the third
// needs 60 s more.
TEST_F(IsoWorkshop, TheTickRipensTheFirstProductAndThePileShowsTheOldestInFront) {
  TKIsoWorkshop* v = workshop(kMill);
  v->initSkin();
  queue(v, kSugar, kNow - 300);
  queue(v, kSugar, kNow - 180);
  queue(v, kSugar, kNow - 60);
  // the first tick starts the working animation only
  v->onGameTick();
  EXPECT_EQ(3u, producing(v).size());
  v->onGameTick();
  v->onGameTick();
  EXPECT_EQ(2u, ripe(v).size());  // one per tick: the third is not done
  clock->advance(60);
  v->onGameTick();
  v->onGameTick();
  ASSERT_EQ(3u, ripe(v).size());
  EXPECT_TRUE(producing(v).empty());
  EXPECT_EQ(TKEntity::kReadyToHarvest, v->getModel()->getBuildState());
  CCNode* pile = v->getRipeNode();
  ASSERT_NE(nullptr, pile);
  // slot by z order: the oldest at slot 0 in front (the pulse's glow, tag
  // 123, aside)
  struct Seen {
    float x, y, scale;
    int z;
  };
  // The pile's children are read with the glow skipped, then sorted by z so that seen[2] is the
  // front one.
  std::vector<Seen> seen;
  for (unsigned int i = 0; i < pile->getChildrenCount(); ++i) {
    auto* s = static_cast<CCNode*>(pile->getChildren()->objectAtIndex(i));
    if (s->getTag() == 123) continue;
    seen.push_back({s->getPositionX(), s->getPositionY(), s->getScale(), s->getZOrder()});
  }
  ASSERT_EQ(3u, seen.size());
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.z < b.z; });
  // The oldest product holds z 1000 at slot 0: x 0, full size. The other two sit at x 50 and −50
  // at scale 0.8.
  EXPECT_EQ(1000, seen[2].z);
  EXPECT_FLOAT_EQ(0, seen[2].x);
  EXPECT_FLOAT_EQ(1.0f, seen[2].scale);
  EXPECT_FLOAT_EQ(50, seen[0].x);  // the newest made first: z 1, slot 2
  EXPECT_FLOAT_EQ(-50, seen[1].x);
  EXPECT_FLOAT_EQ(0.8f, seen[0].scale);
  EXPECT_TRUE(v->isRipeShown());
}

// The pile hovers over the map, often above a neighbour's cells: a tap on it
// collects from its workshop instead of selecting the neighbour.
TEST_F(IsoWorkshop, ATapOnThePileCollectsEvenOverANeighbour) {
  // One ripe sugar; setState and setHarvestProduct build the pile before the tap point is
  // measured.
  TKIsoWorkshop* v = workshop(kMill);
  v->initSkin();
  TKEntity::ProducingInfo info;
  info.itemIdText = std::to_string(kSugar);
  ripe(v).push_back(info);
  v->getModel()->setState();
  v->setHarvestProduct();
  ASSERT_TRUE(v->isRipeShown());
  CCNode* pile = v->getRipeNode();
  CCNode* product = nullptr;
  for (unsigned int i = 0; i < pile->getChildrenCount(); ++i) {
    auto* c = static_cast<CCNode*>(pile->getChildren()->objectAtIndex(i));
    if (c->getTag() != 123) product = c;
  }
  ASSERT_NE(nullptr, product);
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  // The product's middle is carried from pile space through world space into stage space, the
  // space getObjectByPoint reads.
  const engine2d::CCRect box = product->boundingBox();
  const engine2d::CCPoint at = stage->convertToNodeSpace(
      pile->convertToWorldSpace(engine2d::CCPoint(box.getMidX(), box.getMidY())));
  // A neighbour whose footprint lies under the pile's middle.
  const TillKeep::GridPoint cell = TillKeep::TKMap::openGlToGrid(at);
  // The neighbour is placed on the grid cell under that point. The two checkOver asserts show that
  // only the neighbour covers the cell, so a hit on the mill can come only from its pile.
  TKIsoWorkshop* neighbour = workshop(kDairy);
  neighbour->getModel()->isoX = cell.x;
  neighbour->getModel()->isoY = cell.y;
  neighbour->initSkin();
  ASSERT_TRUE(neighbour->checkOver(cell.x, cell.y));
  ASSERT_FALSE(v->checkOver(cell.x, cell.y));

  EXPECT_EQ(v, stage->getObjectByPoint(at.x, at.y));
  // The tap goes through the stage's own handler with the object it found, as a player's touch
  // would.
  stage->clickHandler(stage->getObjectByPoint(at.x, at.y));
  EXPECT_TRUE(ripe(v).empty());
  // The harvested pile is gone: the same point finds the neighbour again.
  EXPECT_EQ(neighbour, stage->getObjectByPoint(at.x, at.y));
}

TEST_F(IsoWorkshop, HarvestNeedsRoomInTheStorage) {
  // For each count the material is first zeroed and the cap set 100 above everything else held, so
  // exactly 100 − stored places are free: 2, 1 and 0 for a yield of 1.
  for (int stored : {98, 99, 100}) {
    stock(100042, 0);  // a material
    me()->materialMax = session()->getMaterialItemNum() + 100;
    stock(100042, stored);
    TKIsoWorkshop* v = workshop(kMill);
    v->initSkin();
    TKEntity::ProducingInfo info;
    info.itemIdText = std::to_string(kSugar);  // yields 1
    ripe(v).push_back(info);
    EXPECT_EQ(stored < 100, v->canHarvest()) << stored;
    gamekit::resetClickTips();
    // A full storage keeps the product in the pile and shows one click tip; otherwise the pile
    // empties and no tip shows.
    v->checkCollect();
    EXPECT_EQ(stored < 100 ? 0u : 1u, ripe(v).size()) << stored;
    EXPECT_EQ(stored < 100 ? 0u : 1u, gamekit::clickTipsShown().size()) << stored;
  }
}

// Starts at kNow − 30, kNow + 90 and kNow + 210: the first ripens at once for 3 cash, and the
// other two restart from now at 120 s each, kNow and kNow + 120.
TEST_F(IsoWorkshop, SpeedUpRipensNowAndRestartsTheRest) {
  me()->points = 50;
  TKIsoWorkshop* v = workshop(kMill);
  queue(v, kSugar, kNow - 30);
  queue(v, kSugar, kNow + 90);
  queue(v, kSugar, kNow + 210);
  v->speedUpProducing(3);
  EXPECT_EQ(47, me()->points);
  ASSERT_EQ(1u, ripe(v).size());
  ASSERT_EQ(2u, producing(v).size());
  EXPECT_EQ(kNow, producing(v)[0].time);
  EXPECT_EQ(kNow + 120, producing(v)[1].time);
  // a refusal puts everything back
  v->onSpeedUpRefused(nullptr);
  EXPECT_EQ(50, me()->points);
  EXPECT_TRUE(ripe(v).empty());
  ASSERT_EQ(3u, producing(v).size());
  EXPECT_EQ(kNow + 90, producing(v)[1].time);
}

TEST_F(IsoWorkshop, ConstructionLooksAndSpeedUp) {
  me()->points = 20;
  // Level 0, placed 10 s ago: under construction.
  TKIsoWorkshop* v = workshop(kMill, 1, 3, 0, 10);  // 60 s to build
  v->initSkin();
  EXPECT_EQ(TKEntity::kConstructing, v->getModel()->getBuildState());
  EXPECT_EQ("Machine_Construct_1_SW", v->getSkinName());
  // A tap on a workshop still being built shows the progress bar rather than the tap menu.
  v->onClick();
  EXPECT_EQ(1, barsShown());
  // Two cash end the construction at once; the building still waits for a tap to complete.
  v->speedUpProducing(2);
  EXPECT_EQ(18, me()->points);
  EXPECT_EQ(TKEntity::kConstructionComplete, v->getModel()->getBuildState());
  EXPECT_EQ("Machine_ConstructComplete_1_SW", v->getSkinName());
  // the next tap completes it
  v->onClick();
  EXPECT_EQ(1, v->getModel()->level);
  EXPECT_NE(nullptr, v->getCompleteAnim());
  // the server said no: the scaffolding comes back
  v->onBuildRefused(nullptr);
  EXPECT_EQ(0, v->getModel()->level);
  EXPECT_EQ("Machine_ConstructComplete_1_SW", v->getSkinName());
}

TEST_F(IsoWorkshop, UpgradeCheck) {
  struct Case {
    int lv;
    const char* costs;
    int gears;
    bool can;
  } cases[] = {
      {1, "1,2,3,4,5", 2, true},  {1, "1,2,3,4,5", 1, false},  {4, "1,2,3,4,5", 5, true},
      {4, "1,2,3,4,5", 4, false}, {5, "1,2,3,4,5", 99, false}, {1, "", 99, false},
  };
  for (const Case& c : cases) {
    // The chance to upgrade is checked against the cost at index lv: at lv 1 it is 2 gears (2 held
    // can, 1 cannot), at lv 4 it is 5, and lv 5 has no further cost, so 99 gears cannot. An empty
    // list never allows it.
    TKIsoWorkshop* v = workshop(kMill, c.lv);
    TillKeep::TKBuildingDefault* row = v->getBuildingDef();
    CCArray* saved = row->gear_cost;
    CCArray* costs = CCArray::create();
    std::string list = c.costs;
    // Splits the list on commas; an empty list adds nothing, and a substr length counted from npos
    // takes the rest of the text for the last cost.
    for (size_t at = 0; !list.empty() && at != std::string::npos;) {
      const size_t comma = list.find(',', at);
      costs->addObject(CCString::create(list.substr(at, comma - at)));
      at = comma == std::string::npos ? comma : comma + 1;
    }
    row->gear_cost = costs;
    stock(100041, c.gears);
    EXPECT_EQ(c.can, v->canUpgrade()) << c.lv << " " << c.costs << " " << c.gears;
    // The row's own array is put back after each case.
    row->gear_cost = saved;
  }
}

TEST_F(IsoWorkshop, ToolsListProductsByIdWithOneComingProduct) {
  me()->level = 1;
  // The tools are two arrays, products available now and products coming. One product takes two
  // entries here: its id as text, then an integer.
  CCArray* tools = workshop(kMill)->currentActionTools();
  auto* available = static_cast<CCArray*>(tools->objectAtIndex(0));
  auto* coming = static_cast<CCArray*>(tools->objectAtIndex(1));
  ASSERT_EQ(2u, available->count());
  EXPECT_STREQ("334005", static_cast<CCString*>(available->objectAtIndex(0))->getCString());
  EXPECT_EQ(0, static_cast<CCInteger*>(available->objectAtIndex(1))->getValue());
  ASSERT_EQ(2u, coming->count());  // syrup opens at 6, within five levels
  EXPECT_STREQ("335002", static_cast<CCString*>(coming->objectAtIndex(0))->getCString());
  // At level 0 nothing is available and only sugar is coming.
  me()->level = 0;
  tools = workshop(kMill)->currentActionTools();
  EXPECT_EQ(0u, static_cast<CCArray*>(tools->objectAtIndex(0))->count());
  coming = static_cast<CCArray*>(tools->objectAtIndex(1));
  ASSERT_EQ(2u, coming->count());  // only the first locked product, syrup is six levels away
  EXPECT_STREQ("334005", static_cast<CCString*>(coming->objectAtIndex(0))->getCString());
}

TEST_F(IsoWorkshop, TapsByWhatTheWorkshopIsAt) {
  // Player level 5: the locked case's unlock level of 9 lies above it.
  me()->level = 5;

  struct Case {
    const char* name;
    int dataId, level, placedAgo, unlock;
    bool aimed, friendFarm;
    int menus, bars;
    const char* said;
  } cases[] = {
      {"a friend's farm", 7, 1, 100000, 1, false, true, 0, 0, nullptr},
      {"a placeholder", -1, 1, 100000, 1, false, false, 0, 0, "buildingNotReadyToClick"},
      {"locked above the level", 7, 1, 100000, 9, false, false, 0, 0, "unLockatlevel"},
      {"the monkey's aim", 7, 1, 100000, 1, true, false, 0, 0, "monkeyAimedTip"},
      {"under construction", 7, 0, 10, 1, false, false, 0, 1, nullptr},
      {"built, idle", 7, 1, 100000, 1, false, false, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    gamekit::resetScrollingTexts();
    gamekit::resetClickTips();
    gamekit::resetPopupManager();
    // Each case changes one thing on a fresh mill: data id, construction, unlock level, the
    // thief's aim, or the farm's owner.
    TKIsoWorkshop* v = workshop(kMill, 1, 3, c.level, c.placedAgo);
    v->getModel()->dataId = c.dataId;
    v->getBuildingDef()->unlock_level = c.unlock;
    v->getModel()->aimedByThief = c.aimed;
    {
      // A non-null owner makes the tap happen on a friend's farm; the scope ends that before the
      // checks.
      TillKeep::TKPlayer* owner = c.friendFarm ? TillKeep::TKPlayer::create() : nullptr;
      gamekit::ScopedNeighbor neighbour(owner);
      v->onClick();
    }
    // The unlock level is set back to 1 so the next case starts unlocked.
    v->getBuildingDef()->unlock_level = 1;
    EXPECT_EQ(static_cast<size_t>(c.menus), gamekit::clickTipsShown().size()) << c.name;
    EXPECT_EQ(c.bars, barsShown()) << c.name;
    if (c.said == nullptr) {
      EXPECT_TRUE(gamekit::scrollingTexts().empty()) << c.name;
    } else {
      ASSERT_EQ(1u, gamekit::scrollingTexts().size()) << c.name;
      // A text with a {0} slot takes the unlock level of the locked case, 9.
      std::string expected = TillKeep::TKLocalization::sharedLocalization()->getRawText(c.said);
      const size_t at = expected.find("{0}");
      if (at != std::string::npos) expected.replace(at, 3, "9");
      EXPECT_EQ(expected, gamekit::scrollingTexts()[0]) << c.name;
    }
  }
}

TEST_F(IsoWorkshop, CrownLooksAndRebuildsWithoutDuplicates) {
  // Levels 3 to 5 use the crown states 1 (idle) and 2 (working); levels 1 and 2 use 4 and 5.
  for (int lv = 1; lv <= 5; ++lv) {
    TKIsoWorkshop* v = workshop(kMill, lv);
    v->initSkin();
    EXPECT_EQ(lv >= 3 ? 1 : 4, v->getShownState()) << lv;  // Close_Crown : Close
    queue(v, kSugar, kNow);
    v->playBuildAnimation();
    EXPECT_EQ(lv >= 3 ? 2 : 5, v->getShownState()) << lv;  // Working_Crown : Working
    // A second initSkin followed by onFinishedShow leaves the child count as it was, so a rebuild
    // adds nothing twice.
    const unsigned int children = v->getChildrenCount();
    v->initSkin();
    v->onFinishedShow();
    EXPECT_EQ(children, v->getChildrenCount()) << lv;
  }
  // a built workshop whose skeleton is missing gets no skin at all
  TKIsoWorkshop* plain = workshop(kMill);
  // Swapping in building row 220001 and reading the model again makes checkRes fail, and initSkin
  // then builds no children at all.
  plain->getModel()->buildingRow = TillKeep::TKModelRows::building(220001);
  plain->initData(plain->getModel());
  EXPECT_FALSE(plain->checkRes());
  plain->initSkin();
  EXPECT_FALSE(plain->isSkinInitialized());
  EXPECT_EQ(0u, plain->getChildrenCount());
}

TEST_F(IsoWorkshop, TheClockEndsTheConstructionAndATapCompletesIt) {
  // 10 s old with 60 s to build: the first tick still shows scaffolding, and the tick after the
  // clock moves 60 s ends the construction.
  TKIsoWorkshop* v = workshop(kMill, 1, 3, 0, 10);  // 60 s to build
  v->initSkin();
  const int exp = me()->exp;
  v->onGameTick();
  EXPECT_EQ("Machine_Construct_1_SW", v->getSkinName());
  clock->advance(60);
  v->onGameTick();  // state 1 through the state-change notice
  EXPECT_EQ(TKEntity::kConstructionComplete, v->getModel()->getBuildState());
  EXPECT_EQ("Machine_ConstructComplete_1_SW", v->getSkinName());
  v->onClick();
  EXPECT_EQ(1, v->getModel()->level);
  ASSERT_NE(nullptr, v->getCompleteAnim());
  // The completion animation is scaled by 3/5 × 1.4 = 0.84.
  EXPECT_FLOAT_EQ(3 / 5.0f * 1.4f, v->getCompleteAnim()->getScale());
  EXPECT_NE(nullptr, v->getWorkshopNode());
  (void)exp;
}

TEST_F(IsoWorkshop, HarvestAnswerBonusesFly) {
  struct Case {
    const char* doubleReward;
    const char* gears;
    int sugarMore, gearsMore;
  } cases[] = {{"0", "0", 0, 0}, {"334005", "0", 1, 0}, {"0", "2", 0, 2}, {nullptr, nullptr, 0, 0}};
  for (const Case& c : cases) {
    TKIsoWorkshop* v = workshop(kMill);
    const int sugar = session()->getItemCountInPackageById(kSugar);
    const int gears = session()->getItemCountInPackageById(100041);
    // The reply is shaped as the server sends it, the fields inside a data dictionary, with result
    // code 0.
    engine2d::CCDictionary* data = engine2d::CCDictionary::create();
    if (c.doubleReward != nullptr)
      data->setObject(CCString::create(c.doubleReward), "doubleReward");
    if (c.gears != nullptr) data->setObject(CCString::create(c.gears), "hasGear");
    engine2d::CCDictionary* reply = engine2d::CCDictionary::create();
    reply->setObject(data, "data");
    v->harvestCallBack(TillKeep::TKNetResult::create(0, reply));
    EXPECT_EQ(sugar + c.sugarMore, session()->getItemCountInPackageById(kSugar));
    EXPECT_EQ(gears + c.gearsMore, session()->getItemCountInPackageById(100041));
  }
}

TEST_F(IsoWorkshop, MerchantMissionsCountTheProduct) {
  // Four missions of 2 goods each, three of them for sugar.
  me()->level = 6;
  session()->merchantFinishedCount = 0;
  session()->merchantTaskList->removeAllObjects();
  for (const char* goods : {"334005", "320001", "334005", "334005"}) {
    engine2d::CCDictionary* task = engine2d::CCDictionary::create();
    task->setObject(CCString::create(goods), "goodsNameID");
    task->setObject(CCString::create("2"), "detailCount");
    task->setObject(CCString::create("m"), "missionid");
    task->setObject(CCString::create("0"), "iscomplete");
    session()->merchantTaskList->addObject(task);
  }
  TKIsoWorkshop* v = workshop(kMill);
  v->setProduceItem(TillKeep::TKModelRows::item(kSugar));
  v->onMerchantsBack(nullptr);
  std::string counts;
  for (unsigned int i = 0; i < 4; ++i) {
    auto* task =
        static_cast<engine2d::CCDictionary*>(session()->merchantTaskList->objectAtIndex(i));
    counts += task->valueForKey("detailCount")->getCString();
  }
  // Sugar missions go from 2 to 3, the other stays at 2, and the fourth, though for sugar too, is
  // not counted.
  EXPECT_EQ("3232", counts);  // the first three missions only
}

TEST_F(IsoWorkshop, TheGuideProductTakesTwentySecondsAndSaysSo) {
  session()->useGuide1 = 1;
  // Five canes, enough for both sugars queued here.
  stock(kSugarcane, 5);
  TKIsoWorkshop* v = workshop(kMill);
  hold(v, kSugar);
  v->checkProduce(kSugar);
  v->checkProduce(kSugar);
  ASSERT_EQ(2u, producing(v).size());
  // With the guide flag set, the second sugar starts 20 s after the first instead of 120 s.
  EXPECT_EQ(producing(v)[0].time + 20, producing(v)[1].time);
  EXPECT_EQ(20, v->getTotalTime());
  session()->useGuide1 = 0;
}

TEST_F(IsoWorkshop, AMerchantBuffKnownLaterReadsTheWorkListAgain) {
  // read at load with no buff: a 600-s jam started 540 s ago is still made
  TKIsoWorkshop* v = workshop(kDairy);
  auto* model = static_cast<TKWorkshop*>(v->getModel());
  // The work list is read as "item:start": the jam started 540 s before kNow at the dairy's plain
  // lv 1 rate of 600 s, so it is still being made.
  model->setWorkInfo(std::to_string(kAppleJam) + ":" + std::to_string(kNow - 540));
  v->initData(model);
  ASSERT_EQ(1u, producing(v).size());
  // the buff (x 0.85: 510 s) arrives: the next tick finds the jam done
  session()->merchantBuffId = 3;
  // Buff 3 expiring an hour after kNow brings the jam down to 510 s, which 540 s of age passes.
  session()->merchantBuffExpireTime = static_cast<int>(kNow + 3600);
  v->onGameTick();
  EXPECT_TRUE(producing(v).empty());
  EXPECT_EQ(1u, ripe(v).size());
  // once the queue changed here the list read at load is not read again
  TKIsoWorkshop* busy = workshop(kDairy);
  auto* busyModel = static_cast<TKWorkshop*>(busy->getModel());
  session()->merchantBuffId = -1;
  busyModel->setWorkInfo(std::to_string(kAppleJam) + ":" + std::to_string(kNow - 540));
  busy->initData(busyModel);
  // Adding a product after the load marks the queue as changed here, so the tick with the buff
  // does not read the list again and the added jam stays last.
  busy->productCallback(kAppleJam);
  session()->merchantBuffId = 3;
  busy->onGameTick();
  // the product added here stays (a new reading would have dropped it)
  EXPECT_EQ(2u, producing(busy).size() + ripe(busy).size());
  EXPECT_EQ(std::to_string(kAppleJam), producing(busy).back().itemIdText);
  session()->merchantBuffId = -1;
}

}  // namespace
