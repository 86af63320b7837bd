// The walking animals and their manager on the real stage: facing, the
// roaming choice, the ring search, refusals to go eating, the manager's
// second tick (sounds, saved places), taking a zoo animal away, calling a
// house's animals home and the drawing order.

#include <algorithm>

#include "Model/TKHerdingDog.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Util/NotifyUtil.h"
#include "game/iso/IsoTestEnv.h"
#include "game/pets/PetTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/RecordingAudioPlayer.h"
#include "testkit/GLTestEnv.h"

using TillKeep::PetManger;
using TillKeep::TKIsoPet;
using TillKeep::TKPet;

namespace {

using namespace pettest;

class PetWalk : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    // An ASSERT in SetUp ends the test before its body runs, so every test here can count on a
    // ready GL view for the skins and sprite frames it checks.
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    TillKeep::TKGameObjectManager::shared()->reset();
    // Each pet draw comes from `draws`, so a test steers a pet's choices by filling draws.queued
    // and draws.fallback. The lambda captures this, which is why TearDown clears the source before
    // the fixture goes away.
    TKIsoPet::setRandomSource([this] { return draws.next(); });
    // The grid is disposed at both ends of each test because tests mark tile owners, as the ring
    // search does.
    TillKeep::TKTileManager::shared()->disposeGrid();
    // The manager is a shared singleton, so it is stopped and emptied first, and its animal list
    // holds only the views this test places.
    PetManger::shared()->stop();
    PetManger::shared()->clearMyPetData();
    PetManger::shared()->setNeedRecord(false);
  }
  void TearDown() override {
    PetManger::shared()->stop();
    PetManger::shared()->clearMyPetData();
    // -1 is the running-home count meaning nobody is on the way home. The call-home test expects
    // it both before a call and after the last arrival.
    PetManger::shared()->setRunningHomeCount(-1);
    PetManger::shared()->setNeedRecord(false);
    TKIsoPet::setRandomSource(nullptr);
    TillKeep::TKTileManager::shared()->disposeGrid();
    IsoTest::TearDown();
  }

  // A view of `model` standing idle on (x, y), in the manager's list.
  TKIsoPet* place(TKPet* model, int x, int y) {
    model->isoX = x;
    model->isoY = y;
    TKIsoPet* view = TKIsoPet::create();
    view->initData(model);
    // The view joins the manager's animal list, which onGameTick, sortAllChildren, deletanimal and
    // the saved places all walk.
    PetManger::shared()->addAnimalView(view);
    return view;
  }
  // A pet eaten and collected at 1000, in `slot` of `house`; a null house gives a pet of no house.
  TKIsoPet* pet(int item, int x, int y, TillKeep::TKPetBuilding* house = nullptr, int slot = 1) {
    TKPet* model = TKPet::create();
    model->setPet(petText(item, 1000, 1000), slot, house);
    return place(model, x, y);
  }
  // A zoo animal's dataId is its index in the house, and deletanimal renumbers it. The model is
  // also put in the manager's own data, whose count the removal test checks.
  TKIsoPet* zooAnimal(int item, int x, int y, TillKeep::TKNewAnimalHouse* house, int index) {
    TillKeep::TKNewAnimal* model = TillKeep::TKNewAnimal::create();
    model->setanimalItem(item);
    model->dataId = index;
    model->petHouse = house;
    // petHouse is assigned directly, so the house is retained here by hand for the model's
    // pointer.
    CC_SAFE_RETAIN(house);
    PetManger::shared()->getMyPetData()->addObject(model);
    return place(model, x, y);
  }
  TKIsoPet* dog(int x, int y) {
    TillKeep::TKHerdingDog* model = TillKeep::TKHerdingDog::create();
    model->setNewAnimal();
    return place(model, x, y);
  }

  Draws draws;
};

// Any step maps to one of eight labels: (-2, 1) counts as NW like (-1, 0), and (1, 3) as SW like
// (0, 1). S, W, SW and NW are drawn mirrored.
TEST_F(PetWalk, FacingFollowsTheStepAndMirrorsFourDirections) {
  const struct {
    int dx, dy;
    const char* dir;
    bool mirrored;
  } cases[] = {{-1, -1, "N", false}, {1, 1, "S", true},   {1, -1, "E", false},
               {-1, 1, "W", true},   {0, -1, "NE", false}, {0, 1, "SW", true},
               {-1, 0, "NW", true},  {1, 0, "SE", false},  {-2, 1, "NW", true},
               {1, 3, "SW", true}};
  TKIsoPet* view = pet(kKitten, 20, 20);
  for (const auto& c : cases) {
    EXPECT_EQ(TKIsoPet::directionOf(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
    // From either side, the mirror ends on the sign of the direction.
    for (float start : {1.0f, -1.0f}) {
      view->getSkinNode()->setScaleX(start);
      view->setDirection(c.dir);
      EXPECT_EQ(view->getSkinNode()->getScaleX() < 0, c.mirrored) << c.dir;
      EXPECT_FLOAT_EQ(std::abs(view->getSkinNode()->getScaleX()), 1.0f);
    }
  }
  // A zero step has no direction and gives the empty string.
  EXPECT_EQ(TKIsoPet::directionOf(0, 0), "");
}

// Per the cases, a draw of 0.7 runs, 0.3 and 0.59 walk, and 0.0 pauses. A pet that was idle runs
// on 0.0 instead, so it never pauses twice in a row.
TEST_F(PetWalk, TheRoamingChoiceRunsWalksOrPauses) {
  TKIsoPet* view = pet(kKitten, 20, 20);
  const struct {
    double r;
    bool wasIdle;
    int speed;
    bool idle;
  } cases[] = {{0.7, false, TKIsoPet::kRunSpeed, false},
               {0.3, false, TKIsoPet::kWalkSpeed, false},
               {0.59, false, TKIsoPet::kWalkSpeed, false},
               {0.0, false, 0, true},
               {0.0, true, TKIsoPet::kRunSpeed, false}};
  for (const auto& c : cases) {
    // Stopping and zeroing the speed before each case makes the checked speed come only from this
    // choice.
    view->stop(false);
    view->setSpeed(0);
    view->setWasIdle(c.wasIdle);
    // The choice, then targets on the animal's own cell (a walk of no step).
    draws.queued = {drawOf(c.r)};
    draws.fallback = 0;
    view->runFree(-1);
    EXPECT_EQ(view->getSpeed(), c.speed) << c.r;
    if (c.idle) {
      EXPECT_TRUE(view->getWasIdle()) << c.r;
    }
  }
}

// The ring of radius 1 around rect (5, 5, 2, 2) spans cells 4 to 7 on both axes, around the rect's
// cells 5 and 6.
TEST_F(PetWalk, TheRingSearchTakesTheNearSidesFirstAndOnlyWalkableCells) {
  TKIsoPet* view = pet(kKitten, 20, 20);
  auto onNearSides = [](TillKeep::TKTile* t) {
    return t->getmapgridY() == 7 || t->getmapgridX() == 7;  // rect (5, 5, 2, 2), r = 1
  };
  for (int i = 0; i < 20; ++i) {
    // Twenty fallbacks from 0.0 to 0.95 sweep the random pick across the whole ring.
    draws.fallback = drawOf(i / 20.0);
    TillKeep::TKTile* tile = view->getPositionAround(5, 5, 2, 2, 1, true);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(onNearSides(tile)) << tile->getmapgridX() << "," << tile->getmapgridY();
    EXPECT_TRUE(tile->getisWalkable());
  }
  // The near sides taken: the far ones.
  for (int x = 4; x <= 7; ++x) {
    for (int y = 4; y <= 7; ++y) {
      if (x == 7 || y == 7) TillKeep::TKTileManager::shared()->getTile(x, y, 1)->setOwner(view);
    }
  }
  for (int i = 0; i < 20; ++i) {
    draws.fallback = drawOf(i / 20.0);
    TillKeep::TKTile* tile = view->getPositionAround(5, 5, 2, 2, 1, true);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->getmapgridX() == 4 || tile->getmapgridY() == 4);
  }
  // Outside the walkable area there is nothing.
  EXPECT_EQ(view->getPositionAround(60, 140, 2, 2, 1, false), nullptr);
}

TEST_F(PetWalk, ABusyPetDoesNotGoEatingAndTheBowlStays) {
  TKIsoPet* view = pet(kKitten, 20, 20);
  // The house is built by hand rather than logged in, and is placed at data id 1 with one filled
  // bowl.
  TillKeep::TKPetBuilding* model = TillKeep::TKPetBuilding::create();
  model->itemId = kHouseId;
  model->buildingRow = TillKeep::TKModelRows::building(kHouseId);
  model->isoX = 30;
  model->isoY = 80;
  model->setPet1(petText(kKitten, 1000, 1000));
  model->bowlCount = 1;
  TillKeep::TKIsoPetHouse* house = TillKeep::TKIsoPetHouse::create();
  house->initData(model);
  gamekit::isoStage()->addIsoObject(house, TillKeep::TKGameIsoStageLayer::kBuildingTag, 1, false);
  house->initSkin();
  ASSERT_EQ(house->toEattingBow(), 1);
  // For each busy state, runToEat returns false, the bowl stays filled and the state is left as it
  // was.
  for (const std::string& busy : {TKIsoPet::RUNEAT, TKIsoPet::INRUT, TKIsoPet::RUNTOSWIM,
                                  TKIsoPet::RUNTOPLAY, TKIsoPet::RUNTOBOAT}) {
    view->setStateText(busy);
    EXPECT_FALSE(view->runToEat(house, 1)) << busy;
    EXPECT_EQ(house->getBowl(1)->getState(), TillKeep::TKIsoBow::kFilled) << busy;
    EXPECT_EQ(view->getStateText(), busy);
  }
  view->setStateText(TKIsoPet::RUNFREE);
  // Even a free pet is refused a null house.
  EXPECT_FALSE(view->runToEat(nullptr, 1));
  // A bowl point on the pet's own house makes it stop one cell nearer the
  // viewer; a reserved bowl still shows food and is not offered again.
  TKIsoPet* own = TillKeep::PetManger::shared()->findPet(model, 1);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->runToEat(house, 1));
  // The target is recomputed the same way: bowl point, then building-layer space, then grid. If
  // that cell belongs to the house it moves one step, so a cell (31, 81) owned by the house would
  // give (32, 82).
  const engine2d::CCPoint p = gamekit::isoStage()->getBuildingLayer()->convertToNodeSpace(
      house->getBowPoint(1));
  TillKeep::GridPoint g = TillKeep::TKMap::openGlToGrid(p);
  TillKeep::TKTile* tile = TillKeep::TKTileManager::shared()->getTile(g.x, g.y, 1);
  if (tile != nullptr && tile->getOwner() == house) {
    g.x += 1;
    g.y += 1;
  }
  ASSERT_NE(own->getTargetPoint(), nullptr);
  EXPECT_EQ(*own->getTargetPoint(), g);
  EXPECT_EQ(house->getBowl(1)->getState(), TillKeep::TKIsoBow::kReserved);
  EXPECT_NE(house->getBowl(1)->getImage(), nullptr);
  EXPECT_EQ(house->toEattingBow(), -1);
  // The same state again leaves the picture as it is.
  engine2d::CCSprite* shown = house->getBowl(1)->getImage();
  // Setting the same state again must not rebuild the sprite, so the pointer stays the same.
  house->getBowl(1)->setState(TillKeep::TKIsoBow::kReserved);
  EXPECT_EQ(house->getBowl(1)->getImage(), shown);
  // The bowl shows its own picture, never the missing-picture stand-in.
  engine2d::CCSpriteFrame* bowlPicture =
      engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
          "pet house_1_SW_bow_1.png");
  ASSERT_NE(bowlPicture, nullptr);
  EXPECT_TRUE(shown->isFrameDisplayed(bowlPicture));
  // The house has three slots, so slot 7 gives a point at x 0.
  EXPECT_EQ(house->getBowPoint(7).x, 0.0f);
}

TEST_F(PetWalk, TheSecondTickSoundsSavesPlacesAndRestsOnAFriendsFarm) {
  auto barksHeard = [] {
    const auto& played = gamekit::playedEffects();
    return std::count(played.begin(), played.end(), std::string("HerdingDog.caf"));
  };
  PetManger* manager = PetManger::shared();
  // With clearAniLocation at 0, initAniLocDic wipes the saved places once and sets the flag to 1,
  // so later loads keep what is saved.
  TillKeep::TKStaticData::shared()->setAniLocation("old");
  TillKeep::TKStaticData::shared()->setInt("clearAniLocation", 0);
  manager->initAniLocDic();  // the one-time wipe
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getAniLocation(), "");
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("clearAniLocation", 0), 1);

  // Without dog or rabbit the countdowns stand.
  TKIsoPet* kitten = pet(kKitten, 20, 20);
  kitten->getModel()->dataId = 4;
  manager->setHerdingDogCountdown(50);
  manager->setRabbitCountdown(50);
  while (manager->getLocationTick() != 0) manager->onGameTick(1.0f);
  TillKeep::TKStaticData::shared()->setAniLocation("");
  for (int i = 0; i < 9; ++i) manager->onGameTick(1.0f);
  EXPECT_EQ(manager->getHerdingDogCountdown(), 50);
  EXPECT_EQ(manager->getRabbitCountdown(), 50);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getAniLocation(), "");
  manager->onGameTick(1.0f);  // the tenth
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getAniLocation(), "4:20,20");

  // Two dogs: two a tick; the bark on the tick after 0.
  TKIsoPet* a = dog(22, 22);
  TKIsoPet* b = dog(24, 22);
  a->getModel()->dataId = 7;
  b->getModel()->dataId = 8;
  // Two dogs take 2 a tick, so 3 falls to 1. On the next tick it passes 0, which barks once and
  // draws a new countdown, checked to lie in 29..89.
  manager->setHerdingDogCountdown(3);
  manager->onGameTick(1.0f);
  EXPECT_EQ(manager->getHerdingDogCountdown(), 1);
  const auto barks = barksHeard();
  manager->onGameTick(1.0f);
  EXPECT_EQ(barksHeard(), barks + 1);
  EXPECT_GE(manager->getHerdingDogCountdown(), 29);
  EXPECT_LE(manager->getHerdingDogCountdown(), 89);

  // A change asks for a save on the next tick.
  manager->setNeedRecord(true);
  manager->onGameTick(1.0f);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getAniLocation(), "4:20,20;7:22,22;8:24,22");
  EXPECT_EQ(manager->getLocationTick(), 0);

  // A friend's farm: nothing moves, nothing is saved.
  gamekit::ScopedNeighbor visit(TillKeep::TKPlayer::create());
  TillKeep::TKStaticData::shared()->setAniLocation("");
  manager->setHerdingDogCountdown(5);
  // Twelve ticks outlast the ten of a save cycle, yet on a friend's farm neither the countdown nor
  // the places change.
  for (int i = 0; i < 12; ++i) manager->onGameTick(1.0f);
  EXPECT_EQ(manager->getHerdingDogCountdown(), 5);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getAniLocation(), "");
}

TEST_F(PetWalk, SavedPlacesAreReadAndDamagedOnesLeftOut) {
  // With the flag at 1 the one-time wipe is skipped, so this string is parsed.
  TillKeep::TKStaticData::shared()->setInt("clearAniLocation", 1);
  // "bad" has no colon, ":1,2" no id, "5:" no place and "6:7" no comma, so only ids 3 and 9 are
  // kept.
  TillKeep::TKStaticData::shared()->setAniLocation("3:10,80;bad;:1,2;5:;6:7;9:11,81");
  PetManger::shared()->initAniLocDic();
  engine2d::CCDictionary* places = PetManger::shared()->getAniLocDic();
  EXPECT_EQ(places->count(), 2u);
  EXPECT_STREQ(places->valueForKey("3")->getCString(), "10,80");
  EXPECT_STREQ(places->valueForKey("9")->getCString(), "11,81");
  // The places live in shared static data, so they are cleared before other tests read them.
  TillKeep::TKStaticData::shared()->setAniLocation("");
}

TEST_F(PetWalk, TakingAZooAnimalAwayMovesTheLaterOnesUp) {
  TillKeep::TKNewAnimalHouse* house = TillKeep::TKNewAnimalHouse::create();
  std::vector<TKIsoPet*> views;
  for (int i = 0; i < 5; ++i) views.push_back(zooAnimal(10020, 20 + i, 80, house, i));
  // Removing index 2 of 0..4 moves the later ids 3 and 4 up to 2 and 3. Both lists shrink to 4,
  // and a save is asked for.
  PetManger::shared()->deletanimal(views[2]);
  std::vector<int> ids;
  for (int i : {0, 1, 3, 4}) ids.push_back(views[i]->getModel()->dataId);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(PetManger::shared()->getAnimalList()->count(), 4u);
  EXPECT_EQ(PetManger::shared()->getMyPetData()->count(), 4u);
  EXPECT_TRUE(PetManger::shared()->getNeedRecord());
  // A pet is not a zoo animal: left alone.
  TKIsoPet* kitten = pet(kKitten, 30, 30);
  // The kitten is not in the manager's own data, so it stays, and a null view is ignored: 4 zoo
  // animals plus the kitten make 5.
  PetManger::shared()->deletanimal(kitten);
  PetManger::shared()->deletanimal(nullptr);
  EXPECT_EQ(PetManger::shared()->getAnimalList()->count(), 5u);
}

TEST_F(PetWalk, CalledHomeTheLastArrivalClosesTheDoor) {
  TillKeep::TKPetBuilding* house = TillKeep::TKPetBuilding::create();
  house->itemId = kHouseId;
  house->buildingRow = TillKeep::TKModelRows::building(kHouseId);
  house->isoX = 30;
  house->isoY = 80;
  TKIsoPet* a = pet(kKitten, 25, 90, house, 1);
  TKIsoPet* b = pet(kPuppy, 26, 90, house, 2);
  TKIsoPet* other = pet(kKitten, 27, 90, nullptr, 1);
  for (TKIsoPet* v : {a, b, other}) v->setStateText(TKIsoPet::RUNFREE);
  PetManger* manager = PetManger::shared();

  // With harvest only the sleeping ones are tapped (none here): nobody runs.
  manager->whistleHouse(kHouseId, 30, 80, true, true);
  EXPECT_EQ(manager->getRunningHomeCount(), -1);
  manager->setRunningHomeCount(0);
  // Starting from 0, the call counts the two pets of this house; `other` belongs to no house and
  // keeps roaming.
  manager->whistleHouse(kHouseId, 30, 80, false, true);
  EXPECT_EQ(manager->getRunningHomeCount(), 2);
  EXPECT_EQ(a->getStateText(), TKIsoPet::RUNHOUSE);
  EXPECT_EQ(b->getStateText(), TKIsoPet::RUNHOUSE);
  EXPECT_EQ(other->getStateText(), TKIsoPet::RUNFREE);

  int doors = 0;
  // Counts the ANIMALDOORSKIN notifications. It is made with new and released only after its
  // observer is removed.
  struct Door : engine2d::CCObject {
    int* count;
    void seen(engine2d::CCObject*) { ++*count; }
  };
  Door* door = new Door();
  door->count = &doors;
  engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
      door, callfuncO_selector(Door::seen), "ANIMALDOORSKIN", nullptr);
  TillKeep::TKStaticData::shared()->setInt("ANIMALDOOR_STATE", 1);
  // Both arrive: the count falls to 0, the door is told and no call runs.
  for (TKIsoPet* v : {a, b}) {
    ASSERT_NE(v->getTargetPoint(), nullptr);
    const TillKeep::GridPoint target = *v->getTargetPoint();
    // Each arrival is faked: actions stopped, view put on its target, path emptied, then
    // calculateNextMovement. After the second arrival the count is back at -1 and the door has
    // been told once.
    v->stopAllActions();
    v->setPosition(TillKeep::TKMap::gridToOpengl(target.x, target.y));
    while (v->getPath() != nullptr && v->getPath()->count() > 0) v->getPath()->removeObjectAtIndex(0);
    v->calculateNextMovement();
    EXPECT_EQ(v->getStateText(), TKIsoPet::RUNFREE);
  }
  EXPECT_EQ(manager->getRunningHomeCount(), -1);
  EXPECT_EQ(doors, 1);
  engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(door, "ANIMALDOORSKIN");
  door->release();
  TillKeep::TKStaticData::shared()->setInt("ANIMALDOOR_STATE", 0);
}

// Per the expected order, lower x + y comes first: (10, 10) is 20 and (30, 30) is 60. Mid (15, 15)
// and tie (12, 18) both sum to 30, so their order of addition stands.
TEST_F(PetWalk, AnimalsAreDrawnByDepth) {
  TKIsoPet* far = pet(kKitten, 30, 30);
  TKIsoPet* near = pet(kKitten, 10, 10);
  TKIsoPet* mid = pet(kKitten, 15, 15);
  TKIsoPet* tie = pet(kKitten, 12, 18);
  PetManger::shared()->sortAllChildren();
  engine2d::CCArray* list = PetManger::shared()->getAnimalList();
  EXPECT_EQ(list->objectAtIndex(0), near);
  // Equal depths keep their order.
  EXPECT_EQ(list->objectAtIndex(1), mid);
  EXPECT_EQ(list->objectAtIndex(2), tie);
  EXPECT_EQ(list->objectAtIndex(3), far);
}

}  // namespace
