// Fishponds, their fish and fishing at the pond, on the real stage with the
// game's configuration: placing the ponds from the farm's pond text, the
// look while resting, the bait in the tap menu, the species drawn for a
// catch, the fish's swimming, fleeing and biting, casting, the line and the
// catching ring.

#include <cmath>
#include <map>
#include <string>

#include "Controller/TKGameController.h"
#include "View/Widget/TKFishNode.h"
#include "game/fish/FishTestEnv.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/ControllerState.h"

using engine2d::CCPoint;
using TillKeep::TKFishController;
using TillKeep::TKIsoFish;
using TillKeep::TKIsoFishpond;

namespace fishtest {
namespace {

struct Placed {
  int id;
  bool locked;
  int plantTime;
};

std::vector<Placed> placed() {
  std::vector<Placed> out;
  for (TKIsoFishpond* pond : pondsOnStage()) {
    out.push_back(
        {pond->getModel()->itemId, pond->getModel()->getIslock(), pond->getModel()->plantTime});
  }
  return out;
}

bool operator==(const Placed& a, const Placed& b) {
  return a.id == b.id && a.locked == b.locked && a.plantTime == b.plantTime;
}

std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << p.id << (p.locked ? " locked " : " open ") << p.plantTime;
}

TEST_F(FishTest, PondsArePlacedFromThePondTextOpenOnesFirst) {
  struct Case {
    const char* text;
    std::vector<Placed> ponds;
  } cases[] = {
      {"280012:100,280014:200",
       {{280012, false, 100}, {280014, false, 200}, {280011, true, 0}, {280013, true, 0}}},
      {"", {{280011, true, 0}, {280012, true, 0}, {280013, true, 0}, {280014, true, 0}}},
      // Entries without an id and a time, repeats and ids of no pond are
      // skipped; the pond stays as the first good entry made it.
      {"280012,:5,x:1,280013:9,280013:10,245001:3,,",
       {{280013, false, 9}, {280011, true, 0}, {280012, true, 0}, {280014, true, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gamekit::resetIsoStage();
    TKFishController::shared()->addLockedFishpond(c.text);
    EXPECT_EQ(placed(), c.ponds);
    for (const Placed& p : c.ponds) {
      EXPECT_EQ(TKFishController::shared()->isLock(p.id), p.locked) << p.id;
    }
  }
}

TEST_F(FishTest, PondsStandOnTheirRowsCellAndFootprint) {
  TKIsoFishpond* pond = placePond(280013, 0, true);
  ASSERT_NE(pond, nullptr);
  EXPECT_EQ(pond->getModel()->isoX, 36);
  EXPECT_EQ(pond->getModel()->isoY, 50);
  EXPECT_EQ(pond->getModel()->dataId, -1);
  EXPECT_EQ(pond->getModel()->level, 0);
  EXPECT_EQ(pond->getClassName(), "TKIsoFishpond");
  EXPECT_EQ(pond->getTotalTime(), kCd);
  // A locked pond shows nothing.
  EXPECT_EQ(pond->getFish(0), nullptr);
  EXPECT_EQ(pond->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
}

TEST_F(FishTest, TheOwnFarmUsesTheKeptTextAFriendsFarmTheFriends) {
  engine2d::CCDictionary* record = engine2d::CCDictionary::create();
  record->setObject(engine2d::CCString::create("280011:5"), "fishpond");
  TKFishController::shared()->start(record);
  TKFishController::shared()->addFishBuild();
  ASSERT_EQ(placed().size(), 4u);
  EXPECT_EQ(placed()[0], (Placed{280011, false, 5}));

  gamekit::resetIsoStage();
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  friendPlayer->fishpondText = "280014:7";
  {
    gamekit::ScopedNeighbor visit(friendPlayer);
    TKFishController::shared()->addFishBuild();
    EXPECT_EQ(placed(),
              (std::vector<Placed>{
                  {280014, false, 7}, {280011, true, 0}, {280012, true, 0}, {280013, true, 0}}));
  }
  // Back home the own ponds return; the kept text is unchanged.
  gamekit::resetIsoStage();
  TKFishController::shared()->addFishBuild();
  EXPECT_EQ(placed()[0], (Placed{280011, false, 5}));
  EXPECT_STREQ(TKFishController::shared()->getFishpondText()->getCString(), "280011:5");
}

TEST_F(FishTest, ARestingPondShowsTheLapSwimmerAStockedOneThreeFish) {
  TKIsoFishpond* resting = placePond(280011, kNow - (kCd - 1));
  ASSERT_NE(resting, nullptr);
  EXPECT_EQ(resting->getLeftTime(), 1);
  auto* laps =
      dynamic_cast<TillKeep::TKFishNode*>(resting->getChildByTag(TKIsoFishpond::kCoolingFishTag));
  ASSERT_NE(laps, nullptr);
  EXPECT_EQ(laps->getAnimationName(), "Laps");
  EXPECT_TRUE(laps->getPosition().equals(resting->getCenterPt() + CCPoint(0, -70)));
  EXPECT_EQ(resting->getFish(0), nullptr);

  TKIsoFishpond* stocked = placePond(280012, kNow - kCd);
  ASSERT_NE(stocked, nullptr);
  EXPECT_EQ(stocked->getLeftTime(), 0);
  EXPECT_EQ(stocked->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
  for (int i = 0; i < 3; ++i) {
    TKIsoFish* fish = stocked->getFish(i);
    ASSERT_NE(fish, nullptr) << i;
    // Every species swims with the same body skeleton.
    EXPECT_EQ(fish->getSkeletonName(), "Dog");
    ASSERT_NE(fish->getSpeciesRow(), nullptr);
    EXPECT_EQ(fish->getSpeciesRow()->type, "fish");
  }
  // A second build replaces the look instead of adding to it.
  stocked->initSkin();
  resting->initSkin();
  int fish = 0;
  int laps2 = 0;
  for (TKIsoFishpond* pond : {stocked, resting}) {
    engine2d::CCArray* children = pond->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
      auto* node = static_cast<engine2d::CCNode*>(children->objectAtIndex(i));
      fish += dynamic_cast<TKIsoFish*>(node) != nullptr ? 1 : 0;
      laps2 += node->getTag() == TKIsoFishpond::kCoolingFishTag ? 1 : 0;
    }
  }
  EXPECT_EQ(fish, 3);
  EXPECT_EQ(laps2, 1);
}

// A resting pond stocks itself on the game tick once its rest has ended on
// the game's clock (the server's time); a tick before changes nothing, and
// a locked pond or one being fished stays as it is.
TEST_F(FishTest, ARestingPondIsStockedOnTheTickItsRestEnds) {
  TKIsoFishpond* pond = placePond(280011, kNow - (kCd - 2));
  TKIsoFishpond* locked = placePond(280012, 0, true);
  ASSERT_NE(pond, nullptr);
  ASSERT_NE(locked, nullptr);
  for (int second = 0; second < 2; ++second) {
    pond->onGameTick();
    EXPECT_NE(pond->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr) << second;
    EXPECT_EQ(pond->getFish(0), nullptr) << second;
    clock->advance(1);
  }
  pond->onGameTick();
  EXPECT_EQ(pond->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_NE(pond->getFish(i), nullptr) << i;
  // Stocked already: a later tick builds nothing again.
  TKIsoFish* first = pond->getFish(0);
  clock->advance(60);
  pond->onGameTick();
  EXPECT_EQ(pond->getFish(0), first);
  locked->onGameTick();
  EXPECT_EQ(locked->getFish(0), nullptr);
  EXPECT_EQ(locked->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
}

TEST_F(FishTest, ATapOffersTheTapMenuOnOpenPondsOfTheOwnFarmOnly) {
  TKIsoFishpond* open = placePond(280011, 0);
  TKIsoFishpond* resting = placePond(280012, kNow - 5);
  TKIsoFishpond* locked = placePond(280013, 0, true);
  gamekit::resetClickTips();
  locked->onClick();
  EXPECT_TRUE(gamekit::clickTipsShown().empty());
  open->onClick();
  resting->onClick();
  ASSERT_EQ(gamekit::clickTipsShown().size(), 2u);
  EXPECT_EQ(gamekit::clickTipsShown()[0].entity, open);
  EXPECT_EQ(gamekit::clickTipsShown()[1].entity, resting);
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  {
    gamekit::ScopedNeighbor visit(friendPlayer);
    open->onClick();
  }
  EXPECT_EQ(gamekit::clickTipsShown().size(), 2u);
  gamekit::useRealClickTips();
}

TEST_F(FishTest, TheBaitIsOfferedByLevelAndOnlyOnItsPond) {
  TillKeep::TKItemDefault* bait = TillKeep::TKModelRows::item(TKIsoFishpond::kBaitItem);
  ASSERT_NE(bait, nullptr);
  const int saved = bait->unlock_level;
  bait->unlock_level = 10;
  TKIsoFishpond* own = placePond(280011, 0);
  TKIsoFishpond* other = placePond(280012, 0);
  struct Case {
    TKIsoFishpond* pond;
    int level;
    int usable;
    int locked;
  } cases[] = {{own, 10, 1, 0}, {own, 12, 1, 0}, {own, 5, 0, 1},
               {own, 9, 0, 1},  {own, 4, 0, 0},  {other, 10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TillKeep::TKGameObjectManager::shared()->getActivePlayer()->level = c.level;
    engine2d::CCArray* tools = c.pond->currentActionTools();
    ASSERT_EQ(tools->count(), 2u);
    auto* usable = static_cast<engine2d::CCArray*>(tools->objectAtIndex(0));
    auto* locked = static_cast<engine2d::CCArray*>(tools->objectAtIndex(1));
    EXPECT_EQ(usable->count(), 2u * c.usable);
    EXPECT_EQ(locked->count(), 2u * c.locked);
    engine2d::CCArray* listed = c.usable ? usable : (c.locked ? locked : nullptr);
    if (listed != nullptr) {
      EXPECT_STREQ(static_cast<engine2d::CCString*>(listed->objectAtIndex(0))->getCString(),
                   "520001");
      EXPECT_EQ(static_cast<engine2d::CCInteger*>(listed->objectAtIndex(1))->getValue(), 23);
    }
  }
  bait->unlock_level = saved;
}

// The pond's fish for the bait, highest "sort_on" first: perch (rate 10),
// trout (30), carp (60); each wins when (r mod 100) + 1 < rate + 20.
TEST_F(FishTest, TheCatchIsDrawnInSortOrderWithRatePlusNineteenPercent) {
  struct Case {
    std::vector<int> draws;
    const char* fish;
  } cases[] = {
      {{28}, "360003"},           // 29 < 30
      {{29, 48}, "360002"},       // perch misses at 30; trout 49 < 50
      {{129, 49, 78}, "360001"},  // 79 < 80
      {{99, 99, 79}, ""},         // nobody wins
  };
  for (const Case& c : cases) {
    feed.queued.assign(c.draws.begin(), c.draws.end());
    EXPECT_EQ(TKFishController::shared()->getRandomFish(280011, 520001), c.fish);
  }
  feed.queued.clear();
  EXPECT_EQ(TKFishController::shared()->getRandomFish(280011, 370099), "");
  EXPECT_EQ(TKFishController::shared()->getRandomFish(999999, 520001), "");

  // Seeded: the shares follow the chances.
  std::map<std::string, int> wins;
  const int n = 20000;
  for (int i = 0; i < n; ++i) ++wins[TKFishController::shared()->getRandomFish(280011, 520001)];
  const double perch = 0.29, trout = 0.71 * 0.49, carp = 0.71 * 0.51 * 0.79;
  EXPECT_NEAR(wins["360003"] / double(n), perch, 0.015);
  EXPECT_NEAR(wins["360002"] / double(n), trout, 0.015);
  EXPECT_NEAR(wins["360001"] / double(n), carp, 0.015);
  EXPECT_NEAR(wins[""] / double(n), 1 - perch - trout - carp, 0.015);

  // A rate of 81 or more always wins.
  TillKeep::TKItemDefault* carpRow = TillKeep::TKModelRows::item(360001);
  const std::vector<std::string> saved = carpRow->bait_rateVec;
  carpRow->bait_rateVec = {"520001", "81"};
  for (int r : {99, 0, 98}) {
    feed.queued = {99, 99, r};
    EXPECT_EQ(TKFishController::shared()->getRandomFish(280011, 520001), "360001") << r;
  }
  carpRow->bait_rateVec = saved;
}

TEST_F(FishTest, FreeSwimmingSplashesOnceFiveSecondsHaveGathered) {
  TKIsoFishpond* pond = placePond(280011, 0);
  TKIsoFish* fish = pond->getFish(0);
  ASSERT_NE(fish, nullptr);
  struct Case {
    float swum;
    int draw;
    bool splash;
  } cases[] = {
      {5.0f, 0, false}, {5.01f, 0, true}, {0.0f, 1, true}, {2.0f, 5, true}, {2.0f, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swum);
    fish->stopAllActions();
    fish->setSwimTime(c.swum);
    feed.queued = {c.draw};
    fish->noBaitFishMove();
    EXPECT_EQ(fish->getBodyNode()->isVisible(), c.splash);
    EXPECT_EQ(fish->getShadowNode()->isVisible(), !c.splash);
    if (c.splash) {
      EXPECT_EQ(fish->getSwimTime(), 0.0f);
      EXPECT_EQ(fish->getBodyNode()->getAnimationName(), "Run");
    } else {
      EXPECT_GT(fish->getSwimTime(), c.swum);
    }
  }
  // After the splash the fish comes back as a shadow within two seconds.
  fish->stopAllActions();
  fish->setSwimTime(9);
  fish->noBaitFishMove();
  EXPECT_TRUE(runUntil([&] { return fish->isVisible() && fish->getShadowNode()->isVisible(); }, 5));
}

TEST_F(FishTest, EscapeOffsetsPointAwayFromTheBait) {
  TKIsoFishpond* pond = placePond(280011, 0);
  TKIsoFish* fish = pond->getFish(0);
  ASSERT_NE(fish, nullptr);
  fish->stopAllActions();
  // No bait: the bait position is (0, 0). Draws of 10 give 15 on each axis.
  struct Case {
    CCPoint at;
    CCPoint offset;
  } cases[] = {
      {{0, 0}, {15, 15}},  {{0, -3}, {15, -15}},   {{0, 3}, {15, 15}},
      {{5, 0}, {15, 0}},   {{5, -1}, {15, -15}},   {{5, 2}, {15, 15}},
      {{-5, 0}, {-15, 0}}, {{-5, -2}, {-15, -15}}, {{-5, 2}, {-15, 15}},
  };
  for (const Case& c : cases) {
    fish->setPosition(c.at);
    feed.queued = {10, 10};
    const CCPoint offset = fish->findEscapePosition();
    EXPECT_TRUE(offset.equals(c.offset))
        << c.at.x << "," << c.at.y << " -> " << offset.x << "," << offset.y;
    EXPECT_EQ(fish->getScaleX(), c.offset.x > 0 ? -1.0f : 1.0f);
  }
  // The offsets stay within 5 .. 54 on each axis.
  for (int draw : {0, 49, 50, 99}) {
    feed.queued = {draw, draw};
    fish->setPosition(CCPoint(1, 1));
    const CCPoint offset = fish->findEscapePosition();
    EXPECT_EQ(offset.x, draw % 50 + 5);
  }
}

TEST_F(FishTest, AFishNearTheBaitNibblesThenBitesFartherItSwimsThere) {
  TKIsoFishpond* pond = placePond(280011, 0);
  for (float distance : {1.9f, 2.0f}) {
    SCOPED_TRACE(distance);
    pond->doToolUpAction(nullptr);
    TKIsoFish* fish = pond->getFish(0);
    for (int i = 0; i < 3; ++i) pond->getFish(i)->stopAllActions();
    engine2d::CCNode* bait = engine2d::CCNode::create();
    bait->setPosition(CCPoint(10, -60));
    pond->getFishContainer()->addChild(bait, 0, TKIsoFishpond::kBaitTag);
    fish->setPosition(CCPoint(10 - distance, -60));
    fish->setHasWaitOneSec(false);
    fish->hasBaitFishMove();
    EXPECT_FALSE(pond->getHook());
    if (distance < 2.0f) {
      // Nibbling in place: four small moves, 1.0 s in all, then the bite
      // once back at the bait.
      run(0.5f);
      EXPECT_FALSE(fish->getHasWaitOneSec());
      EXPECT_LT(std::fabs(fish->getPosition().y + 60), 0.01f);
      // The last nibble ends 5 points off: the fish swims back, then bites.
      EXPECT_TRUE(runUntil([&] { return pond->getHook(); }, 3.0f));
      EXPECT_EQ(fish->numberOfRunningActions(), 0u);
    } else {
      // Seeking: the fish swims onto the bait first and nibbles there.
      run(2.0f / 60.0f);
      EXPECT_LT(engine2d::ccpDistance(fish->getPosition(), bait->getPosition()), 2.0f);
      EXPECT_FALSE(pond->getHook());
      EXPECT_TRUE(runUntil([&] { return pond->getHook(); }, 5.0f));
    }
    pond->setHook(false);
    bait->removeFromParentAndCleanup(true);
  }
}

TEST_F(FishTest, TheBaitTurnsIntoTheRodAndLandsAfterTwoSeconds) {
  TKIsoFishpond* pond = placePond(280011, 0);
  castBait(pond);
  engine2d::CCNode* rod = rodNode();
  ASSERT_NE(rod, nullptr);
  EXPECT_NE(rod->getChildByTag(24), nullptr);
  EXPECT_EQ(TillKeep::CursorController::getCurrentCursor(), rod);
  auto* tool =
      dynamic_cast<TillKeep::GameTool*>(TillKeep::CursorController::shared()->getCurrentTool());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->kind, 24);
  EXPECT_EQ(tool->target, pond);
  EXPECT_EQ(pond->getBaitId(), 520001);
  EXPECT_TRUE(pond->getBaitCast());
  EXPECT_NE(pond->getFishContainer()->getChildByTag(TKIsoFishpond::kBaitTag), nullptr);
  // Every fish flees: a shadow swims off, a splashing fish hides at once.
  run(3.0f / 60.0f);
  for (int i = 0; i < 3; ++i) {
    TKIsoFish* fish = pond->getFish(i);
    EXPECT_TRUE(fish->numberOfRunningActions() > 0 || !fish->isVisible()) << i;
  }
  // The rod beside the landing point: the line does not pull.
  holdRodAt(pond, CCPoint(-60, -64));
  run(1.9f);
  EXPECT_FALSE(pond->isUpdating());
  EXPECT_EQ(pond->getChosenFish(), -1);
  run(0.2f);
  EXPECT_TRUE(pond->isUpdating());
  EXPECT_GE(pond->getChosenFish(), 0);
  // The bait landed 100 points left of the finger.
  const CCPoint bait = pond->getBaitPosition();
  EXPECT_NEAR(bait.x, -100, 0.5);
  EXPECT_NEAR(bait.y, -64, 0.5);

  // Any other tool over the pond does nothing.
  pond->doToolUpAction(nullptr);
  TillKeep::GameTool* other = TillKeep::GameTool::create();
  other->kind = 0;
  TillKeep::CursorController::shared()->setCurrentTool(other);
  pond->onFingerOver();
  EXPECT_FALSE(pond->getBaitCast());
  EXPECT_EQ(rodNode(), nullptr);
}

TEST_F(FishTest, LiftingTheFingerBeforeTheBiteSendsTheFishSwimmingAgain) {
  TKIsoFishpond* pond = placePond(280011, 0);
  castBait(pond);
  run(2.2f);
  ASSERT_TRUE(pond->isUpdating());
  pond->doToolUpAction(nullptr);
  EXPECT_FALSE(pond->isUpdating());
  EXPECT_FALSE(pond->getBaitCast());
  EXPECT_EQ(rodNode(), nullptr);
  EXPECT_EQ(pond->getFishContainer()->getChildByTag(TKIsoFishpond::kBaitTag), nullptr);
  EXPECT_EQ(pond->getChosenFish(), -1);
  EXPECT_EQ(pond->getBaitId(), 0);
  EXPECT_EQ(pond->getRingRadius(), 150.0f);
  EXPECT_EQ(TillKeep::CursorController::shared()->getCurrentTool(), nullptr);
  for (int i = 0; i < 3; ++i) {
    TKIsoFish* fish = pond->getFish(i);
    EXPECT_TRUE(fish->isVisible());
    EXPECT_EQ(fish->getOpacity(), 255);
    EXPECT_GT(fish->numberOfRunningActions() + (fish->getBodyNode()->isVisible() ? 1u : 0u), 0u)
        << i;
  }
}

TEST_F(FishTest, LiftingTheFingerOffTheRodEndsTheFishing) {
  TKIsoFishpond* pond = placePond(280011, 0);
  castBait(pond);
  run(2.2f);
  ASSERT_TRUE(pond->isUpdating());
  engine2d::CCTouch* touch = new engine2d::CCTouch();
  touch->autorelease();
  touch->setTouchInfo(1, 200, 200);
  // The kit's popup container 2401 stands where the friend bar would: an
  // open friend bar takes the touches, so it goes for the lift.
  engine2d::CCNode* bar = TillKeep::UIUtil::getContainerByTag(2401);
  engine2d::CCNode* barParent = bar != nullptr ? bar->getParent() : nullptr;
  if (bar != nullptr) {
    bar->retain();
    bar->removeFromParentAndCleanup(false);
  }
  gamekit::uiLayer()->ccTouchEnded(touch, nullptr);
  if (bar != nullptr) {
    barParent->addChild(bar, bar->getZOrder(), 2401);
    bar->release();
  }
  EXPECT_FALSE(pond->isUpdating());
  EXPECT_FALSE(pond->getBaitCast());
  EXPECT_EQ(rodNode(), nullptr);
  EXPECT_EQ(TillKeep::CursorController::shared()->getCurrentTool(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pond->getFish(i)->isVisible()) << i;
}

TEST_F(FishTest, CastingOnAPondWithoutFishRunsTheLineButNoFishComes) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    gamekit::resetIsoStage();
    TKIsoFishpond* pond = placePond(280011, kNow - 10, locked);
    castBait(pond);
    run(2.5f);
    EXPECT_TRUE(pond->isUpdating());
    EXPECT_TRUE(pond->getBaitCast());
    run(3.0f);
    EXPECT_FALSE(pond->getHook());
    pond->doToolUpAction(nullptr);
    EXPECT_FALSE(pond->isUpdating());
    EXPECT_EQ(rodNode(), nullptr);
  }
}

TEST_F(FishTest, TheLinePullsWhenLongAndTheWaterHoldsTheBait) {
  TKIsoFishpond* pond = placePond(280011, 0);
  castBait(pond);
  run(2.2f);
  ASSERT_TRUE(pond->isUpdating());
  engine2d::CCNode* bait = pond->getFishContainer()->getChildByTag(TKIsoFishpond::kBaitTag);
  ASSERT_NE(bait, nullptr);
  for (int i = 0; i < 3; ++i) pond->getFish(i)->stopAllActions();
  pond->getFish(pond->getChosenFish())->setPosition(CCPoint(60, -60));
  // Within 100 points the line leaves the bait where it is.
  bait->setPosition(CCPoint(0, -64));
  holdRodAt(pond, CCPoint(90, -64));
  pond->update(1.0f / 60.0f);
  EXPECT_TRUE(bait->getPosition().equals(CCPoint(0, -64)));
  // Farther, it drags the bait d x dt x 1.5 towards the rod.
  holdRodAt(pond, CCPoint(120, -64));
  pond->update(0.1f);
  EXPECT_NEAR(bait->getPosition().x, 18.0f, 0.01f);
  EXPECT_NEAR(bait->getPosition().y, -64.0f, 0.01f);
  // The water area bounds it: centre (0, -64), reach 138.56 sideways.
  holdRodAt(pond, CCPoint(900, -64));
  pond->update(1.0f);
  EXPECT_NEAR(bait->getPosition().x, 32.0f * 5 * 0.8660254f, 0.01f);
  EXPECT_NEAR(bait->getPosition().y, -64.0f, 0.01f);
  holdRodAt(pond, CCPoint(0, 900));
  pond->update(1.0f);
  EXPECT_NEAR(engine2d::ccpDistance(bait->getPosition(), CCPoint(0, -64)),
              pond->getWaterReach(std::atan2(bait->getPosition().y + 64, bait->getPosition().x)),
              0.05f);
  pond->doToolUpAction(nullptr);
}

// Hooks the chosen fish at the bait with the rod beside it; the frames from
// here on are the ring's.
TKIsoFish* hookFish(TKIsoFishpond* pond, RandomFeed& feed) {
  castBait(pond);
  run(2.2f);
  if (!pond->isUpdating()) return nullptr;
  TKIsoFish* fish = pond->getFish(pond->getChosenFish());
  const CCPoint bait = pond->getBaitPosition();
  for (int i = 0; i < 3; ++i) pond->getFish(i)->stopAllActions();
  fish->setPosition(bait);
  holdRodAt(pond, bait + CCPoint(40, 0));
  pond->setHook(true);
  // No jerks: draws of 1 are neither 0 mod 3 nor 0 mod 10.
  feed.queued.assign(400, 1);
  return fish;
}

TEST_F(FishTest, AFishHeldInsideTheRingIsCaughtAfterThirtyFourFrames) {
  TKIsoFishpond* pond = placePond(280011, 0);
  TKIsoFish* fish = hookFish(pond, feed);
  ASSERT_NE(fish, nullptr);
  const CCPoint bite = pond->getBaitPosition();
  std::vector<TKIsoFishpond::RingColour> colours;
  int frames = 0;
  // Keep the fish's last animation from reaching the server: stop at the
  // frame before the catch.
  while (frames < 33) {
    pond->update(1.0f / 60.0f);
    ++frames;
    colours.push_back(pond->getRingColour());
    if (frames == 1) {
      EXPECT_TRUE(pond->getHookPointTaken());
      EXPECT_TRUE(pond->getHookPoint().equals(bite));
      EXPECT_FALSE(pond->getBaitCast());
      EXPECT_EQ(pond->getFishContainer()->getChildByTag(TKIsoFishpond::kBaitTag), nullptr);
      EXPECT_EQ(pond->getFishBait(), fish);
    }
  }
  EXPECT_NEAR(pond->getRingRadius(), 150 - 33 * 3, 0.01);
  EXPECT_FALSE(pond->getCaught());
  EXPECT_EQ(colours[0], TKIsoFishpond::kRingRed);     // the first ring: nothing smaller before
  EXPECT_EQ(colours[1], TKIsoFishpond::kRingWhite);   // shrinking
  EXPECT_EQ(colours[29], TKIsoFishpond::kRingWhite);  // 60
  EXPECT_EQ(colours[30], TKIsoFishpond::kRingGreen);  // 57
  // A fish that keeps outside widens the ring to distance / k, and it shows
  // red (the ring does not get smaller).
  struct Case {
    CCPoint offset;
    float radius;
  } cases[] = {{{60, 0}, 60.0f}, {{0, 40}, 40.0f / 0.6f}, {{120, 0}, 120.0f}};
  for (const Case& c : cases) {
    fish->setPosition(pond->getHookPoint() + c.offset);
    holdRodAt(pond, fish->getPosition() + CCPoint(10, 0));
    pond->update(1.0f / 60.0f);
    pond->update(1.0f / 60.0f);
    EXPECT_NEAR(pond->getRingRadius(), c.radius, 0.01) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(pond->getRingColour(), TKIsoFishpond::kRingRed);
    EXPECT_FALSE(pond->getCaught());
  }
  pond->doToolUpAction(nullptr);
}

TEST_F(FishTest, JerksComeAboutOneFrameInThreeNearAndOneInTenFar) {
  TKIsoFishpond* pond = placePond(280011, 0);
  TKIsoFish* fish = hookFish(pond, feed);
  ASSERT_NE(fish, nullptr);
  feed.queued.clear();
  pond->update(1.0f / 60.0f);  // the bite point
  for (float length : {60.0f, 2000.0f}) {
    int jerks = 0;
    const int frames = 3000;
    for (int i = 0; i < frames; ++i) {
      const CCPoint before(-100, -64);
      fish->setPosition(before);
      holdRodAt(pond, before + CCPoint(length, 0));
      // Only a jerk moves the fish vertically.
      pond->update(1.0f / 60.0f);
      if (!pond->getHook()) break;
      if (std::fabs(fish->getPosition().y - before.y) > 1e-4f) ++jerks;
      // Keep the ring wide: the fish far from the bite point.
      fish->setPosition(pond->getHookPoint() + CCPoint(130, 0));
      pond->update(0.0f);
    }
    const double share = jerks / static_cast<double>(frames);
    EXPECT_NEAR(share, length > 100 ? 0.1 : 1.0 / 3.0, 0.03) << length;
  }
  pond->doToolUpAction(nullptr);
}

}  // namespace
}  // namespace fishtest
