// The reward flow of map objects: which icons fly where with which tags and
// sounds, the package application and its storage notices, the input flow,
// the highlighted skin and the start point. Flights run on the frame clock;
// the HUD double answers a distinct target point per key, so where an icon
// lands tells which HUD key it flew to.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "HelperTestEnv.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Ext/TKHandOverCall.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKSkeletonNode.h"
#include "gamekit/RecordingAudioPlayer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ShopProbe.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/ActivityKit.h"

using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCString;
using helpertest::HelperSceneTest;
using TillKeep::BuildingUtil;

namespace {

// SetUp gives key i the HUD target (20 + 30 i, 300), and land() maps positions back with the same
// formula. "storage", at index 5, lands at (170, 300). A new key needs its own place in this
// array.
const char* const kKeys[] = {"exp",    "coin",    "football", "redCard",   "point",   "storage",
                             "shop",   "ticket",  "visitEnerge", "charm",  "giftcard",
                             "easteractreward"};

// A bare iso entity: create calls init and then autorelease. Tests hand it a model through
// initData and a skin through setSkin.
class View : public TillKeep::TKIsoEntity {
 public:
  static View* create() {
    auto* view = new View();
    view->init();
    view->autorelease();
    return view;
  }
};

// The dictionary comes back autoreleased, with each pair's value stored under its key.
CCDictionary* dict(std::initializer_list<std::pair<const char*, engine2d::CCObject*>> entries) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& e : entries) d->setObject(e.second, e.first);
  return d;
}
CCString* text(const char* t) { return CCString::create(t); }

// What flew: tag -> (HUD key it landed on, the count shown).
struct Landed {
  std::string key;
  std::string count;
};

class Collect : public HelperSceneTest {
 protected:
  void SetUp() override {
    HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
      // The twelve keys get x values from 20 to 350, all at y 300 and inside the 480-wide window,
      // so no two share a target.
      gamekit::setGuiTarget(kKeys[i], CCPoint(20.0f + 30 * i, 300));
    }
    // The package as a load leaves it: four empty dictionaries.
    for (CCDictionary** package : {&session()->cropPackage, &session()->materialPackage,
                                   &session()->ticketPackage, &session()->fishPackage}) {
      // Each package is released and replaced with a new retained dictionary, so item counts from
      // an earlier test or load start at zero.
      CC_SAFE_RELEASE(*package);
      *package = CCDictionary::create();
      (*package)->retain();
    }
  }
  CCNode* loot() { return TillKeep::UIUtil::getContainerByTag(2500); }

  // Runs the flights to their ends and reads every icon of the loot layer.
  std::map<int, Landed> land() {
    // This waits 90 frames of 1/60 s, that is 1.5 s, and assumes every flight has reached its
    // target by then.
    frames(90);
    std::map<int, Landed> landed;
    for (unsigned int i = 0; i < loot()->getChildrenCount(); ++i) {
      auto* icon = static_cast<CCNode*>(loot()->getChildren()->objectAtIndex(i));
      const CCPoint at = loot()->convertToWorldSpace(icon->getPosition());
      Landed l;
      for (size_t k = 0; k < sizeof kKeys / sizeof kKeys[0]; ++k) {
        // An icon within half a unit of a key's target takes that key. Any other icon is named by
        // its truncated position, so a failed expectation shows where it stopped.
        if (std::abs(at.x - (20.0f + 30 * k)) < 0.5f && std::abs(at.y - 300) < 0.5f) l.key = kKeys[k];
      }
      if (l.key.empty()) l.key = "(" + std::to_string(static_cast<int>(at.x)) + "," +
                                 std::to_string(static_cast<int>(at.y)) + ")";
      // The count label is read from the icon's first child, and an icon without a label gets an
      // empty count.
      auto* label = dynamic_cast<engine2d::CCLabelBMFont*>(icon->getChildren()->objectAtIndex(0));
      l.count = label != nullptr ? label->getString() : "";
      // Tags are the map's keys, so a second icon with the same tag would overwrite the first;
      // this check reports that instead.
      EXPECT_EQ(0u, landed.count(icon->getTag())) << "two icons with tag " << icon->getTag();
      landed[icon->getTag()] = l;
    }
    return landed;
  }
  void collect(CCDictionary* rewards, bool apply = false) {
    // There is no view and no callback, the flights start from (100, 100), and apply says whether
    // the package is changed.
    BuildingUtil::buildingCollect(nullptr, rewards, nullptr, apply, CCPoint(100, 100));
  }
  std::vector<std::string> sounds() { return gamekit::playedEffects(); }
};

TEST_F(Collect, CurrencyRewardsFlyToTheirCountersWithTheirSounds) {
  collect(dict({{"exp", text("0")}, {"coin", text("0")}}));
  auto landed = land();
  // With both counts 0, only the coin icon flies, labelled +0, and only the coin sound plays.
  ASSERT_EQ(1u, landed.size());
  EXPECT_EQ("coin", landed[100021].key);
  EXPECT_EQ("+0", landed[100021].count);
  EXPECT_EQ((std::vector<std::string>{"LootPickupCoin.caf"}), sounds());

  loot()->removeAllChildrenWithCleanup(true);
  gamekit::clearPlayedEffects();
  collect(dict({{"exp", text("12")},
                {"coin", text("15")},
                {"redCard", text("2")},
                {"points", text("4")},
                {"football", text("3")},  // the event is off
                {"giftcard", text("1")},
                {"charm", text("6")},
                {"trainScore", text("9")}}));
  landed = land();
  // Eight keys go in and seven icons come out, because football is off. "points" lands on the
  // HUD's "point" key and "trainScore" on "storage".
  EXPECT_EQ(7u, landed.size());
  EXPECT_EQ("exp", landed[100034].key);  // 12 + 100022
  EXPECT_EQ("+12", landed[100034].count);
  EXPECT_EQ("coin", landed[100036].key);     // 15 + 100021
  EXPECT_EQ("redCard", landed[100041].key);  // 2 + 100039
  EXPECT_EQ("point", landed[100024].key);    // 4 + 100020
  EXPECT_EQ("giftcard", landed[100037].key);  // 1 + 100036
  EXPECT_EQ("charm", landed[100043].key);     // 6 + 100037
  EXPECT_EQ("storage", landed[100038].key);   // 9 + 100029
  // exp, coin, points, train score, charm, gift card; the red card is silent.
  EXPECT_EQ((std::vector<std::string>{"LootPickup.caf", "LootPickupCoin.caf", "LootPickup.caf",
                                      "LootPickup.caf", "LootPickup.caf", "LootPickup.caf"}),
            sounds());
  // Train score is the only reward here that opens a storage notice, and that notice is the last
  // GUI call.
  EXPECT_EQ("showStorageLayer(trainScore,0,0)", gamekit::guiCalls().back());

  loot()->removeAllChildrenWithCleanup(true);
  gamekit::setWorldCupRunning(true);
  // With the event running, football flies under tag 100043, that is 3 + 100040, by the sum rule
  // the other tags follow.
  collect(dict({{"football", text("3")}, {"coin", dict({{"1", text("2")}})}}));
  landed = land();
  ASSERT_EQ(1u, landed.size());  // a dictionary under "coin" is ignored
  EXPECT_EQ("football", landed[100043].key);
}

TEST_F(Collect, EnergyTwiceAndEasterEggs) {
  collect(dict({{"energy", text("2")}, {"visitEnerge", text("5")}, {"charm", text("0")}}));
  auto landed = land();
  // "energy" and "visitEnerge" each fly to the visitEnerge counter, under 2 + 100034 and 5 +
  // 100034. The charm of 0 flies nothing.
  ASSERT_EQ(2u, landed.size());
  EXPECT_EQ("visitEnerge", landed[100036].key);
  EXPECT_EQ("visitEnerge", landed[100039].key);

  // Each rejected value is collected onto an emptied loot layer, so land() sees only that value's
  // icons.
  for (const char* egg : {"0", "6", "-1", "x"}) {
    loot()->removeAllChildrenWithCleanup(true);
    collect(dict({{"easteractreward", text(egg)}}));
    EXPECT_TRUE(land().empty()) << egg;
  }
  collect(dict({{"easteractreward", text("3")}}));
  landed = land();
  ASSERT_EQ(1u, landed.size());
  // The egg 3 flies under tag 3003, with a count of 1 and not 3.
  EXPECT_EQ("easteractreward", landed[3003].key);
  EXPECT_EQ("+1", landed[3003].count);
}

TEST_F(Collect, PackageItemsFlyToTicketsOrStorage) {
  collect(dict({{"packageReward", dict({{"100026", text("2")}, {"110001", text("5")},
                                        {"999999", text("1")}})}}));
  auto landed = land();
  ASSERT_EQ(3u, landed.size());
  EXPECT_EQ("ticket", landed[100028].key);
  EXPECT_EQ("+2", landed[100028].count);
  EXPECT_EQ("storage", landed[110006].key);
  // Tag 1000000 is 999999 + 1.
  EXPECT_EQ("storage", landed[1000000].key);  // no row: storage, no notice
  EXPECT_EQ((std::vector<std::string>{"showStorageLayer(ticket,0,0)",
                                      "showStorageLayer(machine,0,0)"}),
            gamekit::guiCalls());
  EXPECT_EQ((std::vector<std::string>{"LootPickup.caf"}), sounds());  // once, after all
  // With apply false, the ticket item's icon flies but the package keeps 0.
  EXPECT_EQ(0, session()->getItemCountInPackageById(100026));  // not applied
}

TEST_F(Collect, AppliedCropsQueueTheTotalBeforeAndFillThePackage) {
  session()->updatePackageItemCountById("100003", 40);
  player()->seedMax = 150;
  collect(dict({{"packageReward", dict({{"100003", text("5")}})}}), true);
  ASSERT_EQ(1u, session()->cropTotalQueue->count());
  // The queue holds the crop total from before the add, 40, while the package goes from 40 to 45.
  EXPECT_EQ(40, static_cast<engine2d::CCInteger*>(session()->cropTotalQueue->objectAtIndex(0))
                    ->getValue());
  EXPECT_EQ(45, session()->getItemCountInPackageById(100003));
  EXPECT_EQ("showStorageLayer(crop,40,150)", gamekit::guiCalls().back());

  // Not applied: nothing queued or added; the notice shows the queue's front.
  collect(dict({{"packageReward", dict({{"100003", text("5")}})}}), false);
  EXPECT_EQ(1u, session()->cropTotalQueue->count());
  EXPECT_EQ(45, session()->getItemCountInPackageById(100003));
  EXPECT_EQ("showStorageLayer(crop,40,150)", gamekit::guiCalls().back());
  // With the queue emptied, the notice's first number falls back to 0.
  session()->cropTotalQueue->removeAllObjects();
  collect(dict({{"packageReward", dict({{"100003", text("5")}})}}), false);
  EXPECT_EQ("showStorageLayer(crop,0,150)", gamekit::guiCalls().back());

  // Materials queue their total the same way.
  player()->materialMax = 80;
  collect(dict({{"packageReward", dict({{"320001", text("2")}})}}), true);
  EXPECT_EQ(1u, session()->materialTotalQueue->count());
  // The material package was empty before the add, so both the queued total and the notice show 0,
  // with materialMax 80.
  EXPECT_EQ("showStorageLayer(machine,0,80)", gamekit::guiCalls().back());
  EXPECT_EQ(2, session()->getItemCountInPackageById(320001));
}

TEST_F(Collect, TheCharmItemRaisesCharmInsteadOfThePackage) {
  const int charm = player()->getCharm();
  collect(dict({{"packageReward", dict({{"100037", text("7")}})}}), true);
  EXPECT_EQ(charm + 7, player()->getCharm());
  EXPECT_EQ(0, session()->getItemCountInPackageById(100037));
  // The charm icon flies to storage under tag 100044, that is 7 + 100037.
  EXPECT_EQ("storage", land()[100044].key);
}

TEST_F(Collect, OnlyTheFirstDecorationIsRecovered) {
  const int id = helpertest::kHiddenDecoration;
  collect(dict({{"decoration", dict({{"230001", text("1")}, {"240001", text("1")}})}}));
  EXPECT_EQ(1, player()->getDecorationInOwnCount(id));
  EXPECT_EQ(0, player()->getDecorationInOwnCount(helpertest::kBuilding1x1));
  // The hidden decoration causes one shop refresh, and the bench collected below adds none.
  EXPECT_EQ(1, gamekit::shopRefreshes());  // not sold in the shop: its lists change
  auto landed = land();
  ASSERT_EQ(1u, landed.size());
  // The shop icon's tag is 230002, that is 1 + 230001.
  EXPECT_EQ("shop", landed[id + 1].key);
  EXPECT_EQ((std::vector<std::string>{"LootPickup.caf"}), sounds());

  // A decoration the shop sells leaves the shop alone.
  collect(dict({{"decoration", dict({{"240001", text("1")}})}}));
  EXPECT_EQ(1, gamekit::shopRefreshes());
}

TEST_F(Collect, StartPoints) {
  CCPoint at;
  BuildingUtil::getStartPosition(nullptr, at, CCPoint(0, 0));
  // A null view with a (0, 0) point falls back to the centre of the 480 x 320 window, while a
  // non-zero point is used as it is.
  EXPECT_TRUE(at.equals(CCPoint(240, 160)));  // the design centre
  BuildingUtil::getStartPosition(nullptr, at, CCPoint(5, 0));
  EXPECT_TRUE(at.equals(CCPoint(5, 0)));

  View* view = View::create();
  TillKeep::TKEntity* model = TillKeep::TKEntity::create();
  model->isoX = 3;
  model->isoY = 4;
  view->initData(model);
  BuildingUtil::getStartPosition(view, at, CCPoint(0, 0));
  EXPECT_TRUE(at.equals(CCPoint(240, 160)));  // not on the stage yet
  CCNode* layer = gamekit::isoStage()->getBuildingLayer();
  // The stage is moved before the view is added, so the expected start point includes the (-30,
  // 20) offset.
  gamekit::isoStage()->setPosition(CCPoint(-30, 20));
  layer->addChild(view);
  BuildingUtil::getStartPosition(view, at, CCPoint(0, 0));
  const CCPoint expected = layer->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(3, 4));
  EXPECT_TRUE(at.equals(expected));

  // With a (0, 0) point and no view, the coin icon starts at the window's centre. Its tag is
  // 100022, that is 1 + 100021.
  BuildingUtil::buildingCollect(nullptr, dict({{"coin", text("1")}}), nullptr, false,
                                CCPoint(0, 0));
  CCNode* icon = loot()->getChildByTag(100022);
  ASSERT_NE(nullptr, icon);
  const CCPoint start = loot()->convertToWorldSpace(icon->getPosition());
  EXPECT_NEAR(240, start.x, 0.01f);
  EXPECT_NEAR(160, start.y, 0.01f);
  // The last call has no rewards and no expectation; it only has to return.
  BuildingUtil::buildingCollect(nullptr, nullptr, nullptr, false, CCPoint(0, 0));
}

TEST_F(Collect, ArrivalCallbacksGetEveryIcon) {
  // The sink removes each icon on arrival, so the loot layer is empty afterwards. Both icons share
  // tag 100023.
  struct Sink : engine2d::CCObject {
    void arrived(CCNode* node, void*) {
      tags.push_back(node->getTag());
      node->removeFromParentAndCleanup(true);
    }
    std::vector<int> tags;
  };
  auto* sink = new Sink();
  BuildingUtil::buildingCollect(
      nullptr, dict({{"exp", text("1")}, {"coin", text("2")}}),
      engine2d::CCCallFuncND::create(sink, callfuncND_selector(Sink::arrived), nullptr), false,
      CCPoint(50, 50));
  frames(90);
  EXPECT_EQ((std::vector<int>{100023, 100023}), sink->tags);  // 1 + 100022, 2 + 100021
  EXPECT_EQ(0u, loot()->getChildrenCount());
  sink->release();
}

TEST_F(Collect, CountsNearTheIntLimitTagTheirIconsWithoutOverflow) {
  collect(dict({{"exp", text("2147483647")}, {"coin", text("2147483647")}}));
  // The tags are looked up through flightTag with the same inputs, so this checks only that icons
  // for INT_MAX counts exist. Small counts still add.
  EXPECT_NE(nullptr, loot()->getChildByTag(TillKeep::UIUtil::flightTag(100022, 2147483647)));
  EXPECT_NE(nullptr, loot()->getChildByTag(TillKeep::UIUtil::flightTag(100021, 2147483647)));
  EXPECT_EQ(100023, TillKeep::UIUtil::flightTag(100022, 1));
  loot()->removeAllChildrenWithCleanup(true);
}

// Callback data handed over with the flights: one reference per flight,
// let go on arrival or when the flight goes without arriving.
int g_freed = 0;
struct Tracked : engine2d::CCArray {
  // Each destruction is counted in g_freed, and every case expects exactly one.
  ~Tracked() override { ++g_freed; }
};
// A tracked array holding `items`, with the one reference a caller takes for
// the callback.
Tracked* tracked(std::initializer_list<const char*> items) {
  // new plus init leaves one reference that is not autoreleased. That reference is the one handed
  // over with the callback.
  auto* array = new Tracked();
  array->init();
  for (const char* item : items) array->addObject(text(item));
  return array;
}

TEST_F(Collect, HandedOverDataIsFreedOnceWhetherFlightsLandAreCutShortOrNeverStart) {
  struct Sink : engine2d::CCObject {
    void arrived(CCNode*, void* data) {
      ++calls;
      // The call releases whatever it is handed, and the case table expects the array destroyed
      // exactly once across all calls and cut flights.
      if (data != nullptr) static_cast<engine2d::CCObject*>(data)->release();
    }
    int calls = 0;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> rewards;
    bool cutShort;
    int calls;
  };
  // When flights land, the sink is called twice. When they are cut at frame 10, it is not called,
  // and an unknown key flies nothing. In all three cases the data is freed once.
  const Case cases[] = {
      {"two flights land", {{"exp", "1"}, {"coin", "2"}}, false, 2},
      {"two flights cut short", {{"exp", "1"}, {"coin", "2"}}, true, 0},
      {"nothing to fly", {{"unknown", "5"}}, false, 0},
  };
  for (const Case& c : cases) {
    g_freed = 0;
    auto* sink = new Sink();
    CCDictionary* rewards = CCDictionary::create();
    for (const auto& r : c.rewards) rewards->setObject(text(r.second), r.first);
    Tracked* data = tracked({});
    BuildingUtil::buildingCollect(
        nullptr, rewards,
        TillKeep::TKHandOverCall::create(sink, callfuncND_selector(Sink::arrived), data), false,
        CCPoint(50, 50));
    // Ten frames put the flights under way before they are cut.
    frames(10);
    if (c.cutShort) loot()->removeAllChildrenWithCleanup(true);
    frames(90);
    EXPECT_EQ(c.calls, sink->calls) << c.what;
    EXPECT_EQ(1, g_freed) << c.what;
    loot()->removeAllChildrenWithCleanup(true);
    sink->release();
  }
}

TEST_F(Collect, EachRewardKeyIsCreditedOnceHoweverManyIconsFly) {
  // The map objects' own arrival callback, copied onto every icon.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> rewards;
    bool withPackage;
    int exp, coin, points, energy;
  };
  const Case cases[] = {
      {"exp and coins", {{"exp", "5"}, {"coin", "10"}}, false, 5, 10, 0, 0},
      {"four keys and a package item",
       {{"exp", "3"}, {"coin", "4"}, {"points", "2"}, {"visitEnerge", "1"}}, true, 3, 4, 2, 1},
      // exp 6 and coin 7 fly under one tag (100028).
      {"two icons with one tag", {{"exp", "6"}, {"coin", "7"}}, false, 6, 7, 0, 0},
      // "point" has no icon of its own: the arrival of another credits it.
      {"a key without an icon", {{"point", "9"}, {"coin", "1"}}, false, 0, 1, 9, 0},
  };
  for (const Case& c : cases) {
    // The counters are reset in every case, so each expectation is the base plus that case's
    // reward.
    player()->exp = 100;
    player()->coin = 50;
    player()->points = 20;
    player()->visitEnergy = 0;
    CCDictionary* rewards = CCDictionary::create();
    for (const auto& r : c.rewards) rewards->setObject(text(r.second), r.first);
    // The package item adds an icon that credits none of the four counters.
    if (c.withPackage) rewards->setObject(dict({{"320001", text("2")}}), "packageReward");
    View* view = View::create();
    // The extra reference travels with the callback, while the dictionary itself stays
    // autoreleased.
    rewards->retain();  // handed to the callback
    BuildingUtil::buildingCollect(
        view, rewards,
        TillKeep::TKHandOverCall::create(
            view, callfuncND_selector(TillKeep::TKIsoEntity::addValueForPlayer), rewards),
        false, CCPoint(50, 50));
    // 150 frames allow more time than land()'s 90, for each icon's arrival callback to run.
    frames(150);
    EXPECT_EQ(0u, loot()->getChildrenCount()) << c.what;
    EXPECT_EQ(100 + c.exp, player()->exp) << c.what;
    EXPECT_EQ(50 + c.coin, player()->coin) << c.what;
    EXPECT_EQ(20 + c.points, player()->points) << c.what;
    EXPECT_EQ(c.energy, player()->visitEnergy) << c.what;
  }
}

// -- input flow and highlight ----------------------------------------------------

class Input : public Collect {};

TEST_F(Input, OnlyTheFirstInputSinksOntoTheFootprintsMiddle) {
  View* view = View::create();
  TillKeep::TKEntity* model = TillKeep::TKEntity::create();
  model->isoX = 4;
  model->isoY = 6;
  model->buildingRow = TillKeep::TKModelRows::building(helpertest::kBuilding3x2);
  view->initData(model);
  CCNode* layer = gamekit::isoStage()->getBuildingLayer();
  layer->addChild(view);
  engine2d::CCArray* inputs = engine2d::CCArray::create(text("100020:3"), text("100021:9"), nullptr);
  BuildingUtil::buildingInput(view, inputs, nullptr);
  CCNode* animation = TillKeep::UIUtil::getContainerByTag(1400);
  // Tag 100023 is 3 + 100020. The second entry would fly as 100030, that is 9 + 100021.
  CCNode* icon = animation->getChildByTag(100023);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(nullptr, animation->getChildByTag(100030));
  auto* label = dynamic_cast<engine2d::CCLabelBMFont*>(icon->getChildren()->objectAtIndex(0));
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("-3", label->getString());
  // The icon shows its count negated and drawn at three-quarter scale.
  EXPECT_FLOAT_EQ(0.75f, icon->getScale());
  // The gem burst came along.
  EXPECT_EQ(2u, animation->getChildrenCount());
  frames(100);
  // 3 x 2 from (4, 6): the middle cell is (4 + 1, 6 + 1).
  const CCPoint end = layer->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(5, 7));
  const CCPoint at = animation->convertToWorldSpace(icon->getPosition());
  EXPECT_NEAR(end.x, at.x, 0.01f);
  EXPECT_NEAR(end.y, at.y, 0.01f);

  animation->removeAllChildrenWithCleanup(true);
  // An entry without ":count", an empty array and a null array each fly nothing.
  BuildingUtil::buildingInput(view, engine2d::CCArray::create(text("100021"), nullptr), nullptr);
  BuildingUtil::buildingInput(view, engine2d::CCArray::create(), nullptr);
  BuildingUtil::buildingInput(view, nullptr, nullptr);
  EXPECT_EQ(0u, animation->getChildrenCount());

  // Without rows: the view's own position; without a parent: nothing.
  View* loose = View::create();
  loose->initData(TillKeep::TKEntity::create());
  // The view has no parent yet, so even a valid input adds nothing.
  BuildingUtil::buildingInput(loose, inputs, nullptr);
  EXPECT_EQ(0u, animation->getChildrenCount());
  loose->setPosition(CCPoint(70, 90));
  layer->addChild(loose);
  BuildingUtil::buildingInput(loose, engine2d::CCArray::create(text("100021:1"), nullptr), nullptr);
  frames(100);
  // Tag 100022 is 1 + 100021. Without a footprint row, the icon ends at the view's own position in
  // the layer.
  icon = animation->getChildByTag(100022);
  ASSERT_NE(nullptr, icon);
  const CCPoint own = layer->convertToWorldSpace(CCPoint(70, 90));
  EXPECT_NEAR(own.x, animation->convertToWorldSpace(icon->getPosition()).x, 0.01f);
}

TEST_F(Input, AnInputChainCutShortLetsGoOfItsEntries) {
  View* view = View::create();
  TillKeep::TKEntity* model = TillKeep::TKEntity::create();
  model->buildingRow = TillKeep::TKModelRows::building(helpertest::kBuilding3x2);
  view->initData(model);
  gamekit::isoStage()->getBuildingLayer()->addChild(view);
  CCNode* animation = TillKeep::UIUtil::getContainerByTag(1400);
  // Whole chain, cut short on its second entry, and a chain that never
  // starts (its first entry has no count).
  struct Case {
    const char* what;
    std::initializer_list<const char*> entries;
    int cutAfterFrames;
  };
  const Case cases[] = {
      {"whole chain", {"100020:3", "100021:9"}, -1},
      {"cut on the second entry", {"100020:3", "100021:9"}, 120},
      {"never starts", {"100020"}, -1},
  };
  for (const Case& c : cases) {
    g_freed = 0;
    Tracked* entries = tracked(c.entries);
    BuildingUtil::buildingInput(
        view, entries,
        TillKeep::TKHandOverCall::create(view, callfuncND_selector(TillKeep::TKIsoEntity::buildInputBack),
                                         entries));
    if (c.cutAfterFrames >= 0) {
      // At 120 frames the chain is on its second entry, so removal cuts a flight in progress.
      frames(c.cutAfterFrames);
      animation->removeAllChildrenWithCleanup(true);
    }
    // 250 frames allow the whole chain to finish before the free count is checked.
    frames(250);
    EXPECT_EQ(1, g_freed) << c.what;
    animation->removeAllChildrenWithCleanup(true);
  }
  view->removeFromParentAndCleanup(true);
}

class SkinNode : public TillKeep::TKSkeletonNode {
 public:
  // With a skeleton, the node loads "Bench20" under kSkeletonTag from the skeletons directory that
  // the highlight test adds to the paths.
  static SkinNode* make(bool withSkeleton) {
    SkinNode* node = createNode<SkinNode>();
    if (withSkeleton) node->prepareSkeleton("Bench20", false, kSkeletonTag);
    return node;
  }
};

// The node's program is compared against the cache's highlight and default programs; any other
// program is reported as "other".
std::string programOf(CCNode* node) {
  auto* cache = engine2d::CCShaderCache::sharedShaderCache();
  if (node->getShaderProgram() == cache->programForKey("TKShaderHighlightedNodeRGBA")) {
    return "highlighted";
  }
  if (node->getShaderProgram() == cache->programForKey(kCCShader_PositionTextureColor)) {
    return "normal";
  }
  return "other";
}

TEST_F(Input, HighlightLightsTheSkinsAnimationOrFirstSprite) {
  auto* files = engine2d::CCFileUtils::sharedFileUtils();
  // The added path is not removed here; HelperSceneTest's TearDown restores the saved search
  // paths.
  std::vector<std::string> paths = files->getSearchPaths();
  paths.push_back(std::string(FARM_TEST_DATA_DIR) + "/skeletons/");
  files->setSearchPaths(paths);

  View* view = View::create();
  // A view without a skin and a null view are both left alone.
  BuildingUtil::buildingHighlighted(true, view);  // no skin: nothing
  BuildingUtil::buildingHighlighted(true, nullptr);

  // A plain skin: its first sprite child, the later ones untouched.
  CCNode* skin = CCNode::create();
  // The non-sprite first child shows that highlighting skips it and picks the first sprite.
  skin->addChild(CCNode::create());
  engine2d::CCSprite* first = TillKeep::CommUtil::imageToSprite("100020.png", false);
  engine2d::CCSprite* second = TillKeep::CommUtil::imageToSprite("100021.png", false);
  skin->addChild(first);
  skin->addChild(second);
  view->setSkin(skin);
  BuildingUtil::buildingHighlighted(true, view);
  EXPECT_EQ("highlighted", programOf(first));
  EXPECT_EQ("normal", programOf(second));
  BuildingUtil::buildingHighlighted(false, view);
  EXPECT_EQ("normal", programOf(first));

  // A skeleton skin: its animation (child 110).
  SkinNode* skeletonSkin = SkinNode::make(true);
  ASSERT_NE(nullptr, skeletonSkin->skeleton);
  view->setSkin(skeletonSkin);
  BuildingUtil::buildingHighlighted(true, view);
  EXPECT_EQ("highlighted", programOf(skeletonSkin->skeleton));
  BuildingUtil::buildingHighlighted(false, view);
  EXPECT_EQ("normal", programOf(skeletonSkin->skeleton));

  // A skin holding a skeleton node before any sprite: that node's animation.
  CCNode* holder = CCNode::create();
  SkinNode* inner = SkinNode::make(true);
  engine2d::CCSprite* later = TillKeep::CommUtil::imageToSprite("100020.png", false);
  holder->addChild(inner);
  holder->addChild(later);
  view->setSkin(holder);
  BuildingUtil::buildingHighlighted(true, view);
  EXPECT_EQ("highlighted", programOf(inner->skeleton));
  EXPECT_EQ("normal", programOf(later));
  // The skin is cleared before the view is released.
  view->setSkin(nullptr);
}

}  // namespace
