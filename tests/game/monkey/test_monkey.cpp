// The monkey thief against the local game server: the server lets a monkey
// come to the seed farm's sugar mill; the monkey appears by the mill (which
// it marks), is driven off for 2 energy or caught with the seed farm's net
// (or its cash price); the reward the server draws is credited once and
// the server agrees after a new login; refused commands give back what was
// spent on screen.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKMonkeyManager.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoMonkey.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKMonkeyNode.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/PopupKit.h"
#include "gamekit/WarnProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKIsoMonkey;
using TillKeep::TKMonkeyManager;
using TillKeep::TKMonkeyNode;

namespace {

constexpr int kMill = 4;  // the seed farm's sugar mill at (28, 24)
constexpr int kNet = 350001;

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

CCDictionary* dict(std::initializer_list<std::pair<const char*, const char*>> entries) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& e : entries) d->setObject(CCString::create(e.second), e.first);
  return d;
}

// What the player holds, as far as a monkey's reward or cost can touch it.
struct Wealth {
  int coin, points, energy, nets, tickets, cane;
  bool operator==(const Wealth& o) const {
    return coin == o.coin && points == o.points && energy == o.energy && nets == o.nets &&
           tickets == o.tickets && cane == o.cane;
  }
};

class Monkey : public isotest::WorkshopServerTest {
 protected:
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetClickTips();
    gamekit::resetScrollingTexts();
    gamekit::resetWarnLayer();
    manager()->stop();
  }
  void TearDown() override {
    CC_SAFE_RELEASE_NULL(lastCount);
    manager()->stop();
    landFlights();
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    gamekit::useRealClickTips();
    gamekit::resetPopupManager();
    TillKeep::TKWarnLayer::shared()->purgePopup();
    WorkshopServerTest::TearDown();
  }
  TKMonkeyManager* manager() { return TKMonkeyManager::shared(); }
  engine2d::CCLabelTTF* lastCount = nullptr;
  TKIsoMonkey* monkey() { return manager()->getMonkey(); }
  int state() { return monkey() != nullptr ? monkey()->getState() : 0; }

  // Logs in (a monkey on the mill first when `withMonkey`), hands the
  // load-game record to the manager as the session does, and places it.
  bool start(bool withMonkey = true) {
    if (!login()) return false;
    if (withMonkey && !server.bringMonkey(player()->gameuid, kMill)) return false;
    if (!relogin()) return false;  // the record comes with the load
    manager()->start();
    return true;
  }
  // Frames until `done`: the monkey's skeleton and actions run with them
  // (the test's stage is not on a running scene).
  bool until(const std::function<bool()>& done) {
    return gamekit::pumpUntil([&] {
      if (TKIsoMonkey* m = monkey()) {
        engine2d::CCDirector::sharedDirector()->getActionManager()->resumeTarget(m);
        TKMonkeyNode* node = m->getMonkeyNode();
        if (node != nullptr && node->skeleton != nullptr) node->skeleton->update(1.0f / 60.0f);
      }
      return done();
    });
  }
  // A new login that the server cannot take for a replay of the last one
  // (equal envelopes of the same second are answered from its cache).
  bool relogin() {
    const std::time_t was = std::time(nullptr);
    while (std::time(nullptr) == was) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return login();
  }
  bool untilIdle() {
    return until([&] { return state() == TKMonkeyNode::IDLE; });
  }
  // The monkey board's tool of `kind` dropped over the monkey; the tool's
  // count label. As in the game, the cursor holds the tool's only reference
  // when the finger moves over the monkey (dropping it there ends the tool).
  engine2d::CCLabelTTF* drag(int kind) {
    // The badge the test reads afterwards is kept by the test (in the game
    // the cursor's node tree holds it); the tool itself is not: its use
    // after the drop is what the cursor's release exposes.
    CC_SAFE_RELEASE(lastCount);
    lastCount = engine2d::CCLabelTTF::create("1", "Arial", 12);
    lastCount->retain();
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->kind = kind;
    tool->target = monkey();
    tool->countLabel = lastCount;
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    monkey()->onFingerOver();
    return lastCount;
  }
  void landFlights() {
    for (int i = 0; i < 300; ++i) {
      if (engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500)) {
        if (engine2d::CCArray* icons = loot->getChildren()) {
          for (unsigned int k = 0; k < icons->count(); ++k) {
            auto* icon = static_cast<engine2d::CCNode*>(icons->objectAtIndex(k));
            engine2d::CCDirector::sharedDirector()->getActionManager()->resumeTarget(icon);
          }
        }
      }
      engine2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f);
    }
  }
  Wealth wealth() {
    return {player()->coin,
            player()->points,
            player()->visitEnergy,
            session()->getItemCountInPackageById(kNet),
            session()->getItemCountInPackageById(100026),
            session()->getItemCountInPackageById(100705)};
  }
  bool milled() {
    TillKeep::TKEntity* mill = player()->getBuilding(kMill);
    return mill != nullptr && mill->aimedByThief;
  }
};

std::ostream& operator<<(std::ostream& out, const Wealth& w) {
  return out << "coin " << w.coin << " cash " << w.points << " energy " << w.energy << " nets "
             << w.nets << " tickets " << w.tickets << " cane " << w.cane;
}

TEST_F(Monkey, SitsByTheBuildingTheRecordNamesOnTheOwnFarmOnly) {
  ASSERT_TRUE(start());
  ASSERT_NE(monkey(), nullptr);
  // The cell beyond the mill's far corner.
  TillKeep::TKRect r;
  monkey()->getIsoRect(r);
  TillKeep::TKEntity* mill = player()->getBuilding(kMill);
  ASSERT_NE(mill->buildingRow, nullptr);
  EXPECT_EQ(r.x, 28 + mill->buildingRow->gridWidth);
  EXPECT_EQ(r.y, 24 + mill->buildingRow->gridHeight);
  EXPECT_EQ(r.width * r.height, 1);
  EXPECT_EQ(monkey()->getPosition().x, TillKeep::TKMap::gridToOpengl(r.x, r.y).x);
  EXPECT_EQ(monkey()->getParent(), gamekit::isoStage()->getBuildingLayer());
  EXPECT_TRUE(monkey()->getTiles().size() == 0u);  // it blocks nobody
  EXPECT_TRUE(milled());
  EXPECT_TRUE(monkey()->checkOver(r.x, r.y));
  EXPECT_FALSE(monkey()->checkOver(10, 10));

  // A second start shows one monkey, not two.
  manager()->start();
  int monkeys = 0;
  engine2d::CCArray* all = gamekit::isoStage()->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; all != nullptr && i < all->count(); ++i) {
    monkeys += dynamic_cast<TKIsoMonkey*>(all->objectAtIndex(i)) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(monkeys, 1);

  // Visiting a friend: none, and the mill is free again.
  {
    gamekit::ScopedNeighbor visiting(TillKeep::TKPlayer::create());
    manager()->start();
    EXPECT_EQ(monkey(), nullptr);
    EXPECT_FALSE(milled());
  }
  // Records that name nothing of the player's place none; a null record
  // changes nothing.
  const char* none[] = {"", "99", "abc"};
  for (const char* id : none) {
    manager()->setMonkeyInfo(dict({{"dataid", id}}));
    manager()->start();
    EXPECT_EQ(monkey(), nullptr) << id;
  }
  manager()->setMonkeyInfo(dict({{"time", "1"}}));
  manager()->start();
  EXPECT_EQ(monkey(), nullptr);
  manager()->setMonkeyInfo(dict({{"dataid", "4"}}));
  manager()->setMonkeyInfo(nullptr);
  manager()->start();
  ASSERT_NE(monkey(), nullptr);
  manager()->stop();
  EXPECT_EQ(manager()->getMonkeyInfo(), nullptr);
  EXPECT_FALSE(milled());
}

TEST_F(Monkey, AppearsIdlesAndTakesTapsAndToolsOnlyWhenIdle) {
  ASSERT_TRUE(start());
  EXPECT_EQ(state(), TKMonkeyNode::APPEAR);
  // While it appears: a tap opens nothing, a tool is ignored (its cursor
  // stays).
  monkey()->onClick();
  EXPECT_TRUE(gamekit::clickTipsShown().empty());
  drag(TKIsoMonkey::kHandTool);
  EXPECT_NE(TillKeep::CursorController::shared()->getCurrentTool(), nullptr);
  TillKeep::CursorController::shared()->setCurrentTool(nullptr);

  ASSERT_TRUE(untilIdle());
  monkey()->onClick();
  ASSERT_EQ(gamekit::clickTipsShown().size(), 1u);
  EXPECT_EQ(gamekit::clickTipsShown()[0].entity, monkey());
  EXPECT_EQ(gamekit::clickTipsShown()[0].kind, -2);  // the monkey board
  // A tap on the mill shows the notice and goes on to the monkey.
  TillKeep::TKIsoWorkshop* mill = TillKeep::TKIsoWorkshop::create();
  gamekit::isoStage()->getBuildingLayer()->addChild(mill);
  mill->initData(player()->getBuilding(kMill));
  mill->onClick();
  EXPECT_EQ(gamekit::scrollingTexts(), std::vector<std::string>{text("monkeyAimedTip")});
  EXPECT_EQ(gamekit::clickTipsShown().size(), 2u);
  // Nor can it be lifted to be moved.
  EXPECT_FALSE(gamekit::isoStage()->liftForMove(mill));
  EXPECT_EQ(gamekit::scrollingTexts(),
            (std::vector<std::string>{text("monkeyAimedTip"), text("monkeyAimedTip")}));
  EXPECT_FALSE(gamekit::isoStage()->getIsMoveMode());
  mill->dispose();
  mill->removeFromParentAndCleanup(true);

  // The board: the hand and the net.
  engine2d::CCArray* tools = monkey()->currentActionTools();
  auto* first = static_cast<engine2d::CCArray*>(tools->objectAtIndex(0));
  ASSERT_EQ(first->count(), 4u);
  EXPECT_STREQ(static_cast<CCString*>(first->objectAtIndex(0))->getCString(), "catchHand");
  EXPECT_EQ(static_cast<engine2d::CCInteger*>(first->objectAtIndex(1))->getValue(), 15);
  EXPECT_STREQ(static_cast<CCString*>(first->objectAtIndex(2))->getCString(), "350001");
  EXPECT_EQ(static_cast<engine2d::CCInteger*>(first->objectAtIndex(3))->getValue(), 14);
  EXPECT_EQ(static_cast<engine2d::CCArray*>(tools->objectAtIndex(1))->count(), 0u);
  // A tool meant for another object is not this monkey's.
  TillKeep::GameTool* other = TillKeep::GameTool::create();
  other->kind = TKIsoMonkey::kHandTool;
  TillKeep::CursorController::shared()->setCurrentTool(other);
  monkey()->onFingerOver();
  EXPECT_EQ(state(), TKMonkeyNode::IDLE);
  EXPECT_FALSE(monkey()->getIsCmdSent());
}

TEST_F(Monkey, DrivenOffForTwoEnergyAndTheServerAgrees) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(untilIdle());
  // One energy: the notice and the reminder; the monkey stays.
  player()->visitEnergy = 1;
  gamekit::resetGui();
  drag(TKIsoMonkey::kHandTool);
  EXPECT_EQ(gamekit::scrollingTexts(), std::vector<std::string>{text("energNotEnough")});
  EXPECT_EQ(gamekit::guiCalls(), std::vector<std::string>{"showEnergyRemind"});
  EXPECT_EQ(state(), TKMonkeyNode::IDLE);
  EXPECT_EQ(player()->visitEnergy, 1);
  EXPECT_EQ(commandsSeen("MonkeyCommand"), 0);

  // Exactly two (the server agrees: it counts from its own 2).
  ASSERT_TRUE(server.setFaults("[]"));
  player()->visitEnergy = 20;
  const Wealth before = wealth();
  player()->visitEnergy = 2;
  drag(TKIsoMonkey::kHandTool);
  EXPECT_EQ(state(), TKMonkeyNode::DRIVEN);
  EXPECT_EQ(player()->visitEnergy, 0);
  EXPECT_EQ(TillKeep::CursorController::shared()->getCurrentTool(), nullptr);
  EXPECT_TRUE(monkey()->getIsCmdSent());
  EXPECT_EQ(monkey()->getLastAction(), "driven");
  // A second tool sends nothing more.
  drag(TKIsoMonkey::kHandTool);
  ASSERT_TRUE(until([&] { return monkey() == nullptr; }));
  EXPECT_FALSE(milled());
  ASSERT_TRUE(until([&] { return server.captured().size() > 0 && commandsSeen("MonkeyCommand") == 1; }));
  gamekit::pumpFrames(30);
  landFlights();
  EXPECT_EQ(commandsSeen("MonkeyCommand"), 1);
  EXPECT_EQ(manager()->getMonkeyInfo(), nullptr);
  // What the screen shows is what the server keeps (its energy was 20).
  Wealth shown = wealth();
  shown.energy += 18;
  EXPECT_FALSE(shown == before) << "a reward was credited";
  ASSERT_TRUE(relogin());
  EXPECT_EQ(shown, wealth());
  EXPECT_EQ(session()->getItemCountInPackageById(kNet), 1);
  // The record is gone: the next world build shows no monkey.
  manager()->start();
  EXPECT_EQ(monkey(), nullptr);
}

TEST_F(Monkey, CaughtWithTheNetShowsTheRewardAndPaysItOnTheTap) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(untilIdle());
  ASSERT_EQ(session()->getItemCountInPackageById(kNet), 1);
  engine2d::CCLabelTTF* count = drag(TKIsoMonkey::kNetTool);
  EXPECT_STREQ(count->getString(), "0");
  EXPECT_EQ(session()->getItemCountInPackageById(kNet), 0);
  EXPECT_EQ(monkey()->getUserCash(), 0);
  EXPECT_EQ(state(), TKMonkeyNode::CATCH);
  EXPECT_FALSE(monkey()->getIsCmdSent());  // sent when the catch ends
  ASSERT_TRUE(until([&] { return state() == TKMonkeyNode::INCAGE; }));
  EXPECT_TRUE(monkey()->getIsCmdSent());
  EXPECT_EQ(monkey()->getLastAction(), "arrest");
  // Before the answer: the waiting notice, nothing else.
  monkey()->onClick();
  EXPECT_EQ(gamekit::scrollingTexts(), std::vector<std::string>{text("monkeyWaitReply")});
  EXPECT_EQ(state(), TKMonkeyNode::INCAGE);
  const Wealth before = wealth();
  ASSERT_TRUE(until([&] { return monkey()->getArrestReward() != nullptr; }));
  // The bubble shows the reward; nothing is credited until the tap.
  EXPECT_NE(monkey()->getMonkeyNode()->getChildByTag(TKIsoMonkey::kBubbleTag), nullptr);
  gamekit::pumpFrames(10);
  EXPECT_EQ(wealth(), before);
  monkey()->onClick();
  EXPECT_EQ(state(), TKMonkeyNode::DISAPPEAR);
  EXPECT_EQ(monkey()->getMonkeyNode()->getChildByTag(TKIsoMonkey::kBubbleTag), nullptr);
  // Further taps collect nothing more.
  monkey()->onClick();
  ASSERT_TRUE(until([&] { return monkey() == nullptr; }));
  landFlights();
  EXPECT_FALSE(wealth() == before);
  EXPECT_FALSE(milled());
  const Wealth shown = wealth();
  ASSERT_TRUE(relogin());
  EXPECT_EQ(shown, wealth());
  EXPECT_EQ(commandsSeen("MonkeyCommand"), 1);
}

TEST_F(Monkey, WithoutANetTheWarningSellsOneAndTheCatchIsPaidInCash) {
  ASSERT_TRUE(start());
  session()->updatePackageItemCountById(kNet, -1);  // as if used elsewhere
  ASSERT_TRUE(untilIdle());
  drag(TKIsoMonkey::kNetTool);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("350001"), "1");
  EXPECT_EQ(state(), TKMonkeyNode::IDLE);
  // The warning takes the price and calls back.
  player()->updateCashAndCoin(2, 0);
  monkey()->buyNeedSourceBack();
  EXPECT_EQ(monkey()->getUserCash(), 1);
  EXPECT_EQ(state(), TKMonkeyNode::CATCH);
  ASSERT_TRUE(until([&] { return monkey()->getArrestReward() != nullptr; }));
  monkey()->onClick();
  ASSERT_TRUE(until([&] { return monkey() == nullptr; }));
  landFlights();
  const Wealth shown = wealth();
  ASSERT_TRUE(relogin());
  // The server kept its net (the seed farm's one) and took the cash.
  Wealth kept = wealth();
  EXPECT_EQ(kept.nets, 1);
  kept.nets = 0;
  EXPECT_EQ(shown, kept);
}

TEST_F(Monkey, RefusedCommandsGiveBackWhatWasSpent) {
  // The screen believes in a monkey the server never sent.
  ASSERT_TRUE(start(false));
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"driven", TKIsoMonkey::kHandTool}, {"arrest", TKIsoMonkey::kNetTool}};
  for (const Case& c : cases) {
    manager()->setMonkeyInfo(dict({{"dataid", "4"}}));
    manager()->start();
    ASSERT_TRUE(untilIdle()) << c.name;
    const Wealth before = wealth();
    const int sent = commandsSeen("MonkeyCommand");
    drag(c.kind);
    EXPECT_FALSE(wealth() == before) << c.name;
    ASSERT_TRUE(until([&] { return monkey() == nullptr; })) << c.name;
    ASSERT_TRUE(until([&] { return commandsSeen("MonkeyCommand") == sent + 1; }));
    until([&] { return wealth() == before; });
    EXPECT_EQ(wealth(), before) << c.name;
    EXPECT_FALSE(milled()) << c.name;
  }
}

TEST_F(Monkey, RewardsByType) {
  ASSERT_TRUE(start());
  struct Case {
    const char* name;
    const char* type;
    const char* key;
    const char* value;
    const char* icon;
    int coin, points, tickets;
  } cases[] = {
      {"an item", "item", "items", "100026:3", "100026", 0, 0, 3},
      {"an item without a count", "item", "items", "100026", "100026", 0, 0, 0},
      {"no item", "item", "items", "", "", 0, 0, 0},
      {"a path for an item", "item", "items", "../x:1", "", 0, 0, 0},
      {"cash", "points", "points", "4", "100020", 0, 4, 0},
      {"coins", "coin", "coin", "70", "100021", 70, 0, 0},
      {"negative coins", "coin", "coin", "-70", "100021", 0, 0, 0},
      {"something else", "gem", "gem", "5", "100021", 0, 0, 0},
  };
  for (const Case& c : cases) {
    CCDictionary* reward = dict({{"type", c.type}, {c.key, c.value}});
    EXPECT_EQ(monkey()->getItemIdFromReward(reward), c.icon) << c.name;
    const Wealth before = wealth();
    monkey()->addReward(reward);
    landFlights();
    const Wealth after = wealth();
    EXPECT_EQ(after.coin - before.coin, c.coin) << c.name;
    EXPECT_EQ(after.points - before.points, c.points) << c.name;
    EXPECT_EQ(after.tickets - before.tickets, c.tickets) << c.name;
  }
}

// The panel lets a monkey come now (the developer's tool: one comes by
// itself at most once a game day); it is then caught with the tap menu's
// net and its cage tapped, as a player would.
TEST_F(Monkey, DeveloperPanelLetsOneComeThenTheTapMenuCatchesIt) {
  ASSERT_TRUE(start(false));
  EXPECT_EQ(monkey(), nullptr);
  const size_t seen = server.captured().size();
  ASSERT_TRUE(TillKeep::TKDevPanel::run("Monkey", "Let a monkey come to a workshop"));
  ASSERT_TRUE(until([&] { return server.captured().size() > seen; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(relogin());
  manager()->start();
  ASSERT_NE(monkey(), nullptr);
  EXPECT_TRUE(milled());
  ASSERT_TRUE(untilIdle());
  drag(TKIsoMonkey::kNetTool);
  EXPECT_EQ(state(), TKMonkeyNode::CATCH);
  ASSERT_TRUE(until([&] { return monkey()->getArrestReward() != nullptr; }));
  monkey()->onClick();
  EXPECT_EQ(state(), TKMonkeyNode::DISAPPEAR);
  ASSERT_TRUE(until([&] { return monkey() == nullptr; }));
  EXPECT_EQ(commandsSeen("MonkeyCommand"), 1);
  // What the tap menu plays has left the panel.
  for (const char* gone : {"Drive the monkey off (2 energy)", "Catch the monkey with a net",
                           "Collect the caged monkey's reward"}) {
    EXPECT_FALSE(TillKeep::TKDevPanel::run("Monkey", gone)) << gone;
  }
}

}  // namespace
