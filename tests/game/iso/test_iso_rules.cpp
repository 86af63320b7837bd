// The rules every map object shares: taking from a friend's farm, level
// gates, crediting flown-in rewards, the input flights and harvest pests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKHitAnimalMananger.h"
#include "View/Iso/TKIsoHitAnimal.h"
#include "Ext/TKLocalization.h"
#include "IsoTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "View/Iso/TKIsoFarm.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKEntity;
using TillKeep::TKPlayer;

namespace {

// Looks up a message key's raw localized text, so a test can compare against exactly what the game
// would show.
std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}
// Same as the one-argument form, but fills the key's single placeholder with `arg`. For example,
// `text("thiefLevel", "5")` is the level-gate message for level 5.
std::string text(const char* key, const char* arg) {
  return TillKeep::TKLocalization::sharedLocalization()->getTextEx(key, arg);
}

// Fixture baseline: the player is level 10 with 5 visit energy, and a friend with gameuid 777 is
// in the life friend list and set as the neighbour. Each case in a test changes one of these from
// the baseline.
class IsoRules : public isotest::IsoTest {
 public:
  void SetUp() override {
    IsoTest::SetUp();
    // The object manager is reset before `me()` is written, so the level and energy land on the
    // fresh active player.
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetGui();
    gamekit::resetScrollingTexts();
    TillKeep::TKHitAnimalMananger::shared()->reset();
    me()->level = 10;
    me()->visitEnergy = 5;
    // `create` hands back an autoreleased player. The extra retain keeps it alive for the whole
    // test, and `TearDown` releases it.
    friendPlayer = TKPlayer::create();
    friendPlayer->retain();
    friendPlayer->gameuid = 777;
    session()->lifeFriendList->addObject(friendPlayer);
    // Makes the friend's farm the one being visited, which `canThief` checks against.
    TillKeep::TKGameController::shared()->setNeighbor(friendPlayer);
  }
  void TearDown() override {
    // Pests are cleared before the game controller, mirroring `SetUp`'s order in reverse.
    TillKeep::TKHitAnimalMananger::shared()->reset();
    gamekit::resetGameController();
    friendPlayer->release();
    TillKeep::TKGameObjectManager::shared()->reset();
    IsoTest::TearDown();
  }
  // The active player is looked up on every call, because a `reset` replaces it.
  TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TKPlayer* friendPlayer = nullptr;
};

struct FarmView : TillKeep::TKIsoFarm {};

// Each case moves exactly one condition off the allowed baseline, so the single scrolling message
// (or silence) shows which check refused the steal.
TEST_F(IsoRules, CanThiefRefusesWithOneMessageInOrder) {
  struct Case {
    const char* name;
    std::function<void(IsoRules*, TKEntity*)> set;
    std::string message;  // empty: refused silently
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"allowed", [](IsoRules*, TKEntity*) {}, "", true},
      {"guard dog",
       [](IsoRules*, TKEntity*) {
         // The visit answer's record: the friend's guard runs another hour.
         CCDictionary* record = CCDictionary::create();
         // `int_a` carries the guard's end time. Here it is now plus 3600 s, so the guard is still
         // running and the steal is refused with `No_Steal_Hint`.
         record->setObject(
             CCString::create(std::to_string(TillKeep::CommUtil::getCurrentTime() + 3600)),
             "int_a");
         record->setObject(CCString::create("1"), "antiStealEnable");
         TillKeep::TKGuardController::shared()->parseFriendGuardData(record);
       },
       text("No_Steal_Hint"), false},
      {"guard over",
       [](IsoRules*, TKEntity*) {
         CCDictionary* record = CCDictionary::create();
         // An end time one second in the past counts as an expired guard: allowed, and nothing is
         // said.
         record->setObject(
             CCString::create(std::to_string(TillKeep::CommUtil::getCurrentTime() - 1)), "int_a");
         record->setObject(CCString::create("1"), "antiStealEnable");
         TillKeep::TKGuardController::shared()->parseFriendGuardData(record);
       },
       "", true},
      {"non-player farm",
       [](IsoRules* t, TKEntity*) { t->friendPlayer->gameuid = TKPlayer::kNpcGameuid; }, "", false},
      {"level 4", [](IsoRules* t, TKEntity*) { t->me()->level = 4; }, text("thiefLevel", "5"),
       false},
      {"game friend only",
       [](IsoRules* t, TKEntity*) {
         // Moving the friend from the life list to the game list gives `notFriendOfHe`. Leaving
         // the friend in no list at all gives `unlikeTip` instead.
         t->session()->lifeFriendList->removeAllObjects();
         t->session()->gameFriendList->addObject(t->friendPlayer);
       },
       text("notFriendOfHe"), false},
      {"not a friend",
       [](IsoRules* t, TKEntity*) { t->session()->lifeFriendList->removeAllObjects(); },
       text("unlikeTip"), false},
      {"building above the level",
       [](IsoRules* t, TKEntity* m) { m->buildingRow->unlock_level = t->me()->level + 1; },
       text("errorCode1201", "5"), false},
      {"no energy", [](IsoRules* t, TKEntity*) { t->me()->visitEnergy = 0; },
       text("energyNotEnough"), false},
      {"crop taken once", [](IsoRules*, TKEntity* m) { m->state = 1; }, text("stateNot"), false},
  };
  // The cases share one fixture object, so the loop rebuilds it by hand for each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass tears down the fixture gtest already set up. The last case's state is torn
    // down by gtest's own `TearDown` after the test.
    TearDown();  // each case on a fresh fixture
    SetUp();
    auto* view = new FarmView();
    view->init();
    view->autorelease();
    // A 2×2 row with `unlock_level` 1 passes the level-10 player. The "building above the level"
    // case raises it to `level + 1` = 11.
    TillKeep::TKBuildingDefault* row = isotest::buildingRow(2, 2);
    row->unlock_level = 1;
    TKEntity* m = isotest::model(5, 6, row);
    view->initData(m);
    // The change is applied after `initData`, so it acts on the model the view is already bound
    // to.
    c.set(this, m);
    EXPECT_EQ(c.allowed, view->canThief());
    const auto& said = gamekit::scrollingTexts();
    // An empty expected message means no scrolling text at all, not an empty one.
    if (c.message.empty()) {
      EXPECT_TRUE(said.empty());
    } else {
      ASSERT_EQ(1u, said.size());
      EXPECT_EQ(c.message, said[0]);
    }
    // Only the "no energy" case must end with the energy reminder. Every other case must not end
    // with one.
    const bool reminded =
        !gamekit::guiCalls().empty() && gamekit::guiCalls().back() == "showEnergyRemind";
    EXPECT_EQ(std::string(c.name) == "no energy", reminded);
    view->dispose();
  }
}

// `levelCheck` returns true when the asked level is above the player's. At level 10, asking for 10
// is false and silent; asking for 11 is true and shows `openLevel` with "11".
TEST_F(IsoRules, LevelChecks) {
  isotest::CountingView* view = isotest::CountingView::create();
  me()->level = 10;
  EXPECT_FALSE(view->levelCheck(10));
  EXPECT_TRUE(gamekit::scrollingTexts().empty());
  EXPECT_TRUE(view->levelCheck(11));
  ASSERT_EQ(1u, gamekit::scrollingTexts().size());
  EXPECT_EQ(text("openLevel", "11"), gamekit::scrollingTexts()[0]);
  // Level 3 is at or below 10, so the function gate passes (false) as well.
  EXPECT_FALSE(view->levelCheck_function(3, "the mine"));
}

using Values = std::vector<std::pair<const char*, const char*>>;

// Builds a flight's reward dictionary with every value stored as a `CCString`.
CCDictionary* reward(const Values& values) {
  CCDictionary* d = CCDictionary::create();
  d->retain();  // the one reference the flight hands over
  for (const auto& kv : values) d->setObject(CCString::create(kv.second), kv.first);
  return d;
}

// The cases run in sequence on the same player, so the expected figures add up. Exp goes 100 + 5 =
// 105. Points go 7 + 2 + 3 = 12, because both the "point" and "points" keys credit points. Coin
// goes 50 + 10 = 60.
TEST_F(IsoRules, RewardsAreCreditedKeyByKeyAndTheLastKeyIsTheTarget) {
  isotest::CountingView* view = isotest::CountingView::create();
  me()->exp = 100;
  me()->coin = 50;
  me()->points = 7;
  struct Case {
    Values values;
    int exp, coin, points;
    const char* target;
  };
  const Case cases[] = {
      {{{"exp", "5"}}, 105, 50, 7, "doTargetAction(exp)"},
      {{{"point", "2"}, {"points", "3"}}, 105, 50, 12, "doTargetAction(point)"},
      {{{"decoration", "1"}, {"coin", "10"}}, 105, 60, 12, "doTargetAction(shop)"},
      {{{"football", "1"}}, 105, 60, 12, "doTargetAction(football)"},
      {{}, 105, 60, 12, "doTargetAction()"},
  };
  for (const Case& c : cases) {
    // Clears the recorded GUI calls, so `back()` is this case's target action.
    gamekit::resetGui();
    engine2d::CCNode* icon = engine2d::CCNode::create();
    engine2d::CCNode* parent = engine2d::CCNode::create();
    // The icon gets a parent only so the test can see `addValueForPlayer` detach it.
    parent->addChild(icon);
    CCDictionary* data = reward(c.values);
    view->addValueForPlayer(icon, data);
    EXPECT_EQ(c.exp, me()->exp);
    EXPECT_EQ(c.coin, me()->coin);
    EXPECT_EQ(c.points, me()->points);
    EXPECT_EQ(nullptr, icon->getParent());
    // Even an empty reward records a `doTargetAction` call, with an empty argument.
    ASSERT_FALSE(gamekit::guiCalls().empty());
    EXPECT_EQ(c.target, gamekit::guiCalls().back());
  }
}

// One crop entry is credited. The "999999" entry has no building row and adds nothing.
TEST_F(IsoRules, PackageRewardShowsTheCropStorageWithThePendingCount) {
  isotest::CountingView* view = isotest::CountingView::create();
  me()->seedMax = 100;
  CCDictionary* data = reward({});
  CCDictionary* package = CCDictionary::create();
  package->setObject(CCString::create("2"), "320001");  // a crop
  package->setObject(CCString::create("1"), "999999");  // no row: skipped
  data->setObject(package, "packageReward");
  // Two pending crop totals are queued. The storage layer shows 42, the later one, against
  // `seedMax` 100, and afterwards one entry is left in the queue.
  session()->cropTotalQueue->addObject(engine2d::CCInteger::create(40));
  session()->cropTotalQueue->addObject(engine2d::CCInteger::create(42));
  // A null icon is accepted; there is simply nothing to detach.
  view->addValueForPlayer(nullptr, data);
  const auto& calls = gamekit::guiCalls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("showStorageLayer(crop,42,100)", calls[0]);
  EXPECT_EQ("doTargetAction()", calls[1]);
  EXPECT_EQ(1u, session()->cropTotalQueue->count());
}

// An entry written without a ":count" part ends the chain and stays in the array. An entry with a
// count, such as "100020:3", is removed. In both cases the handed-over reference is released.
TEST_F(IsoRules, InputChainEndsOnAnEntryWithoutCount) {
  isotest::CountingView* view = isotest::CountingView::create();
  CCArray* inputs = CCArray::create(CCString::create("320001"), nullptr);
  inputs->retain();  // the test's own
  inputs->retain();  // the one handed over
  // Counted after both retains, so the expected drop is exactly the one reference handed over.
  const unsigned int held = inputs->retainCount();
  view->buildInputBack(nullptr, inputs);
  EXPECT_EQ(held - 1, inputs->retainCount());
  EXPECT_EQ(1u, inputs->count());
  // Releases the test's own reference; the one handed over was already released by the call.
  inputs->release();
  // the last entry: removed, the array given back
  CCArray* last = CCArray::create(CCString::create("100020:3"), nullptr);
  last->retain();
  last->retain();
  const unsigned int lastHeld = last->retainCount();
  view->buildInputBack(nullptr, last);
  EXPECT_EQ(0u, last->count());
  EXPECT_EQ(lastHeld - 1, last->retainCount());
  last->release();
}

// A pest appears only for a `randReward` that has both `item_id` and `num`. An empty response, a
// null response and a reward without a count add none.
TEST_F(IsoRules, ARandomRewardBringsAPest) {
  TillKeep::TKHitAnimalMananger* pests = TillKeep::TKHitAnimalMananger::shared();
  isotest::CountingView* view = isotest::CountingView::create();
  // The host is placed at (10, 20) with a 2×4 footprint, so its middle is (10 + 2/2, 20 + 4/2) =
  // (11, 22).
  view->initData(isotest::model(10, 20, isotest::buildingRow(2, 4)));
  CCDictionary* response = CCDictionary::create();
  view->harvestCallBack(response);
  view->harvestCallBack(nullptr);
  EXPECT_TRUE(pests->getLiveAnimals().empty());
  CCDictionary* rand = CCDictionary::create();
  rand->setObject(CCString::create("500001"), "item_id");
  response->setObject(rand, "randReward");
  view->harvestCallBack(response);  // no count
  EXPECT_TRUE(pests->getLiveAnimals().empty());
  rand->setObject(CCString::create("1"), "num");
  view->harvestCallBack(response);
  ASSERT_EQ(1u, pests->getLiveAnimals().size());
  TillKeep::TKIsoHitAnimal* pest = pests->getLiveAnimals().begin()->second;
  // On the middle of the host's footprint, with the reward {item id: count}.
  EXPECT_EQ(pest->getModel()->isoX, 11);
  EXPECT_EQ(pest->getModel()->isoY, 22);
  ASSERT_NE(pest->getRewardDic(), nullptr);
  EXPECT_STREQ(static_cast<CCString*>(pest->getRewardDic()->objectForKey("500001"))->getCString(),
               "1");
  // Pests are cleared before the host view is disposed.
  pests->reset();
  view->dispose();
}

}  // namespace
