// The animal zone on the real stage: the railing's pieces, the door, the
// bell's call, the achievement boards' counts, the pool's calls and
// countdown, the laps toy's kicks and slides, the mate house's drop, the zoo
// animals' play at the pool, the boat and a decoration, and the guide's
// animal.

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/TKGameSession.h"
#include "Model/TKHerdingDog.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "game/iso/IsoTestEnv.h"
#include "game/pets/PetTestEnv.h"
#include "gamekit/ZooCallProbe.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::GridPoint;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKIsoPet;
using TillKeep::TKIsoUnmoveable2;
using TillKeep::TKMap;
using TillKeep::TKNewAnimal;

namespace {

using namespace pettest;

const int kZooHouse = 220051;
const int kPig = 10020;

// Counts the posts of one notification while it lives.
class PostCounter : public engine2d::CCObject {
 public:
  explicit PostCounter(const char* name) : name_(name) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(PostCounter::heard),
                                                name, nullptr);
  }
  ~PostCounter() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void heard(engine2d::CCObject*) { ++count; }
  int count = 0;

 private:
  std::string name_;
};

class ZooZone : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    TillKeep::TKGameObjectManager::shared()->reset();
    TKIsoPet::setRandomSource([this] { return draws.next(); });
    TillKeep::TKTileManager::shared()->disposeGrid();
    PetManger::shared()->stop();
    PetManger::shared()->clearMyPetData();
    PetManger::shared()->setSwimCount(0);
    savedDoor = TillKeep::TKStaticData::shared()->getInt("ANIMALDOOR_STATE", 0);
    TillKeep::TKStaticData::shared()->setInt("ANIMALDOOR_STATE", 0);
  }
  void TearDown() override {
    for (TKIsoUnmoveable2* b : buildings) b->removeFromParentAndCleanup(true);
    CCArray* views = PetManger::shared()->getAnimalList();
    for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
      static_cast<CCNode*>(views->objectAtIndex(i))->stopAllActions();
    }
    PetManger::shared()->stop();
    PetManger::shared()->clearMyPetData();
    PetManger::shared()->setRunningHomeCount(-1);
    PetManger::shared()->setSwimCount(0);
    PetManger::shared()->setTaPet(nullptr);
    TillKeep::TKStaticData::shared()->setInt("ANIMALDOOR_STATE", savedDoor);
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    TKIsoPet::setRandomSource(nullptr);
    TillKeep::TKTileManager::shared()->disposeGrid();
    CC_SAFE_RELEASE_NULL(house);
    IsoTest::TearDown();
  }

  // Building `id` of the configuration on the stage.
  TKIsoUnmoveable2* building(int id) {
    TKIsoUnmoveable2* view = TKIsoUnmoveable2::create();
    view->initDataById(id);
    view->initSkin();
    gamekit::isoStage()->addIsoObject(view, TillKeep::TKGameIsoStageLayer::kBuildingTag, id,
                                      false);
    buildings.push_back(view);
    return view;
  }

  // A grown zoo pig of the zoo-animal house, roaming at (x, y).
  TKIsoNewAnimal* pig(int x, int y, int index) {
    if (house == nullptr) {
      house = TillKeep::TKNewAnimalHouse::create();
      house->retain();
      house->itemId = kZooHouse;
      house->dataId = 5;
      house->isoX = 13;
      house->isoY = 81;
      house->buildingRow = TillKeep::TKModelRows::building(kZooHouse);
    }
    TKNewAnimal* model = TKNewAnimal::create();
    model->setNewAnimal("10020:1:1:5:0:1", index, house);
    model->isoX = x;
    model->isoY = y;
    PetManger::shared()->getMyPetData()->addObject(model);
    TKIsoNewAnimal* view = TKIsoNewAnimal::create();
    view->initData(model);
    view->stop(false);
    view->setStateText(TKIsoPet::RUNFREE);
    PetManger::shared()->addAnimalView(view);
    return view;
  }

  // Runs the actions of `node` for `seconds`.
  static void run(CCNode* node, float seconds) {
    auto* actions = engine2d::CCDirector::sharedDirector()->getActionManager();
    actions->resumeTarget(node);
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < seconds - 0.0001f; t += dt) actions->update(dt);
  }

  std::vector<TKIsoUnmoveable2*> buildings;
  TillKeep::TKNewAnimalHouse* house = nullptr;
  Draws draws;
  int savedDoor = 0;
};

// -- railing ----------------------------------------------------------------------

TEST_F(ZooZone, RailingPiecesFollowTheFootprint) {
  struct Case {
    int id;
    int w, h;
    std::vector<CCPoint> at;
    float scaleX;
  } cases[] = {
      {200026, 9, 1, {{35, -15}, {96, -48}, {192, -96}, {288, -144}}, 1.0f},
      {200022, 1, 6, {{-40, -10}, {-95, -45}, {-189.7f, -90.5f}}, -1.0f},
      {200025, 6, 1, {{25, -47}, {121, -95}}, 1.0f},
  };
  for (const Case& c : cases) {
    struct Row : TillKeep::TKBuildingDefault {};
    auto* row = new Row();
    row->autorelease();
    row->id = c.id;
    row->gridWidth = c.w;
    row->gridHeight = c.h;
    TKIsoUnmoveable2* view = TKIsoUnmoveable2::create();
    view->TKIsoEntity::initData(isotest::model(40, 80, row));
    view->initSkin();
    CCArray* pieces = view->getSkin()->getChildren();
    ASSERT_NE(pieces, nullptr) << c.id;
    ASSERT_EQ(pieces->count(), c.at.size()) << c.id;
    for (unsigned int i = 0; i < pieces->count(); ++i) {
      auto* piece = static_cast<CCNode*>(pieces->objectAtIndex(i));
      EXPECT_NEAR(piece->getPositionX(), c.at[i].x, 0.01) << c.id << " piece " << i;
      EXPECT_NEAR(piece->getPositionY(), c.at[i].y, 0.01) << c.id << " piece " << i;
      EXPECT_FLOAT_EQ(piece->getScaleX(), c.scaleX);
    }
    // Laid again after the house grew: the same pieces, not twice as many.
    TillKeep::NotifyUtil::shared()->postNotification("ANIMALRAILINGUPDATE");
    EXPECT_EQ(view->getSkin()->getChildren()->count(), c.at.size()) << c.id;
    view->dispose();
  }
  EXPECT_EQ(TKIsoUnmoveable2::getRailingSkinByLevel(0), "BrownRailings_1_SW.png");
  EXPECT_EQ(TKIsoUnmoveable2::getRailingSkinByLevel(1), "BrownRailings_1_1_SW.png");
  EXPECT_EQ(TKIsoUnmoveable2::getRailingSkinByLevel(2), "");
}

// -- door and bell ----------------------------------------------------------------

TEST_F(ZooZone, TheDoorTogglesItsStateAndItsTiles) {
  TKIsoUnmoveable2* door = building(TKIsoUnmoveable2::kDoor);
  ASSERT_NE(door->getModel(), nullptr);
  const int x = door->getModel()->isoX, y = door->getModel()->isoY;
  auto owner = [&] { return TillKeep::TKTileManager::shared()->getTile(x, y, 1)->getOwner(); };
  EXPECT_EQ(owner(), door);  // closed: the door stands in the way
  PostCounter clicks("ONANIMALDOORCLICK");
  PetManger::shared()->setRunningHomeCount(3);
  door->onClick();
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("ANIMALDOOR_STATE", 0), 1);
  EXPECT_TRUE(TKIsoUnmoveable2::isDoorOpen());
  EXPECT_EQ(owner(), nullptr);
  EXPECT_EQ(PetManger::shared()->getRunningHomeCount(), -1);  // no closing behind a call
  EXPECT_EQ(clicks.count, 1);
  door->onClick();
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("ANIMALDOOR_STATE", 0), 0);
  EXPECT_EQ(owner(), door);
  EXPECT_EQ(clicks.count, 2);
}

TEST_F(ZooZone, ADoorLeftOpenLetsTheAnimalsThroughAfterARestart) {
  TillKeep::TKStaticData::shared()->setInt("ANIMALDOOR_STATE", 1);
  TKIsoUnmoveable2* door = building(TKIsoUnmoveable2::kDoor);
  ASSERT_NE(door->getModel(), nullptr);
  const int x = door->getModel()->isoX, y = door->getModel()->isoY;
  EXPECT_EQ(TillKeep::TKTileManager::shared()->getTile(x, y, 1)->getOwner(), nullptr);
  door->onClick();  // closing takes the tiles again
  EXPECT_EQ(TillKeep::TKTileManager::shared()->getTile(x, y, 1)->getOwner(), door);
}

TEST_F(ZooZone, TheBellCallsTheAnimalsOnceAndOpensTheDoor) {
  gamekit::ZooCallProbe zoo;
  TKIsoUnmoveable2* door = building(TKIsoUnmoveable2::kDoor);
  TKIsoUnmoveable2* bell = building(TKIsoUnmoveable2::kBell);
  (void)door;
  bell->onClick();
  EXPECT_TRUE(bell->getIsBellRinging());
  EXPECT_EQ(zoo.calls(), 1);
  EXPECT_TRUE(TKIsoUnmoveable2::isDoorOpen());  // the closed door opened
  // Six more ticks of ringing: a tap does nothing, not even a new call.
  for (int tick = 0; tick < 6; ++tick) {
    bell->onGameTick();
    bell->onClick();
    EXPECT_TRUE(bell->getIsBellRinging()) << tick;
  }
  EXPECT_EQ(zoo.calls(), 1);
  bell->onGameTick();  // the seventh tick ends the melody
  EXPECT_FALSE(bell->getIsBellRinging());
  // The last called animal home closes the door behind it.
  TKIsoNewAnimal* animal = pig(30, 80, 1);
  PetManger::shared()->setRunningHomeCount(1);
  animal->runToHouse(31, 80);
  run(animal, 60.0f);
  EXPECT_FALSE(TKIsoUnmoveable2::isDoorOpen());
  EXPECT_EQ(PetManger::shared()->getRunningHomeCount(), -1);
  // Ringing again opens it again.
  bell->onClick();
  EXPECT_TRUE(TKIsoUnmoveable2::isDoorOpen());
}

// -- achievement boards -----------------------------------------------------------

TEST_F(ZooZone, BoardCountsTakeTheLaterPagesIntoAccount) {
  auto page = [](int id, std::vector<int> flags) {
    TillKeep::TKUserPicture* p = TillKeep::TKUserPicture::create();
    p->pictureId = id;
    for (int f : flags) p->collected->addObject(engine2d::CCString::create(std::to_string(f)));
    return p;
  };
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  ASSERT_NE(session, nullptr);
  CCArray* own = CCArray::create();
  for (int id : {50001, 50002, 50003, 50004, 50005, 50006}) own->addObject(page(id, {}));
  CC_SAFE_RELEASE(session->pictureInfo);
  session->pictureInfo = own;
  own->retain();
  TKIsoUnmoveable2* board = TKIsoUnmoveable2::create();
  struct {
    int id;
    std::vector<int> flags;
    int count;
  } cases[] = {
      {50001, {1, 1, 0, 1}, 5},        // 3 + page 50005 + page 50006
      {50001, {0, 1, 1, 1}, 3},        // entry 0 not collected: no extras
      {50002, {0, 1, 1, 1, 1}, 5},     // 4 + page 50006
      {50003, {1, 1, 1, 1, 1, 1}, 7},  // 6 + page 50005
      {50004, {1, 1, 1, 1, 1, 1, 1, 1}, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(board->hasGetIndex(page(c.id, c.flags)), c.count) << c.id;
  }
  // Without the later pages in their places nothing is added.
  own->exchangeObjectAtIndex(4, 5);
  EXPECT_EQ(board->hasGetIndex(page(50001, {1, 1, 0, 1})), 3);
}

// -- pool and laps toy ------------------------------------------------------------

TEST_F(ZooZone, KicksComeFromTheCellsNextToTheToyAndNeverOverlap) {
  const GridPoint toy(40, 40);
  struct {
    GridPoint cell;
    const char* direction;
  } cases[] = {
      {{40, 40}, "SW"}, {{41, 41}, "NE"}, {{42, 42}, "NE"}, {{40, 42}, "NE"}, {{41, 40}, "NW"},
      {{42, 39}, "NW"}, {{39, 39}, "SW"}, {{41, 39}, "SW"}, {{40, 41}, "SE"}, {{39, 42}, "SE"},
      {{43, 43}, ""},   {{38, 40}, ""},   {{40, 37}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKIsoUnmoveable2::kickDirection(toy, c.cell), c.direction)
        << c.cell.x << "," << c.cell.y;
  }
  // The first row wins, but no cell fits two rows anyway.
  auto fits = [&](const GridPoint& a, int row) {
    const int tx = toy.x, ty = toy.y;
    switch (row) {
      case 0: return (a.x == tx + 1 && a.y == ty + 1) || (a.y == ty + 2 && a.x >= tx && a.x <= tx + 2);
      case 1: return (a.x == tx + 1 && a.y == ty) || (a.x == tx + 2 && a.y >= ty - 1 && a.y <= ty + 1);
      case 2: return (a.x == tx && a.y == ty) || (a.y == ty - 1 && a.x >= tx - 1 && a.x <= tx + 1);
      default: return (a.x == tx && a.y == ty + 1) || (a.x == tx - 1 && a.y >= ty && a.y <= ty + 2);
    }
  };
  for (int x = 36; x <= 44; ++x) {
    for (int y = 36; y <= 44; ++y) {
      int rows = 0;
      for (int r = 0; r < 4; ++r) rows += fits(GridPoint(x, y), r) ? 1 : 0;
      EXPECT_LE(rows, 1) << x << "," << y;
    }
  }
}

TEST_F(ZooZone, TheToySlidesFiveCellsOrBouncesOffTheEdge) {
  const TKIsoUnmoveable2::PoolRange range = TKIsoUnmoveable2::poolRange();
  EXPECT_EQ(range.maxX, range.minX + 14);
  EXPECT_EQ(range.maxY, range.minY + 14);
  EXPECT_EQ(TKIsoUnmoveable2::outOfPoolRange(GridPoint(range.maxX, range.minY), "SE"), 0);
  EXPECT_EQ(TKIsoUnmoveable2::outOfPoolRange(GridPoint(range.maxX + 2, range.minY), "SE"), 2);
  EXPECT_EQ(TKIsoUnmoveable2::outOfPoolRange(GridPoint(range.minX, range.minY - 3), "NE"), 3);
  EXPECT_EQ(TKIsoUnmoveable2::outOfPoolRange(GridPoint(range.minX - 1, range.minY), "NW"), 1);
  EXPECT_EQ(TKIsoUnmoveable2::outOfPoolRange(GridPoint(range.minX, range.maxY + 4), "SW"), 4);
  EXPECT_EQ(TKIsoUnmoveable2::outOfPoolRange(GridPoint(range.maxX + 2, range.minY), "N"), 0);

  draws.fallback = 0;
  TKIsoUnmoveable2* laps = building(TKIsoUnmoveable2::kLaps);
  ASSERT_NE(laps->getLapsNode(), nullptr);
  auto cell = [&] { return TKMap::openGlToGrid(laps->getPosition()); };
  struct {
    GridPoint toy;
    GridPoint from;
    GridPoint mid;
    GridPoint end;
  } cases[] = {
      // maxX three cells away: three cells on, then two back.
      {{range.maxX - 3, range.minY + 5}, {range.maxX - 3, range.minY + 6},
       {range.maxX, range.minY + 5}, {range.maxX - 2, range.minY + 5}},
      // A target right on maxX is inside: the full five cells.
      {{range.maxX - 5, range.minY + 5}, {range.maxX - 5, range.minY + 6},
       {range.maxX, range.minY + 5}, {range.maxX, range.minY + 5}},
      // Kicked from its own cell: south-west along y.
      {{range.minX + 3, range.minY + 3}, {range.minX + 3, range.minY + 3},
       {range.minX + 3, range.minY + 8}, {range.minX + 3, range.minY + 8}},
  };
  for (const auto& c : cases) {
    laps->stopAllActions();
    laps->setPosition(TKMap::gridToOpengl(c.toy.x, c.toy.y));
    laps->doLapsAction(c.from);
    // The slide is eased as a whole: the farthest point is the middle cell
    // (within a frame's move), then it ends on the last.
    const CCPoint start = laps->getPosition();
    const CCPoint dir = TKMap::gridToOpengl(c.mid.x, c.mid.y) - start;
    const float reach = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    float farthest = 0;
    for (int frame = 0; frame < 155; ++frame) {
      run(laps, 1.0f / 60.0f);
      const CCPoint d = laps->getPosition() - start;
      farthest = std::max(farthest, (d.x * dir.x + d.y * dir.y) / reach);
    }
    EXPECT_NEAR(farthest, reach, 3.0f) << c.toy.x << "," << c.toy.y;
    EXPECT_EQ(cell(), c.end) << c.toy.x << "," << c.toy.y;
  }
  // A touch away from the toy leaves it where it is.
  const GridPoint before = cell();
  laps->doLapsAction(GridPoint(before.x + 3, before.y + 3));
  run(laps, 1.0f);
  EXPECT_EQ(cell(), before);
}

TEST_F(ZooZone, ThePoolSendsTheLeastSwumAnimalAndWaitsWhileItIsBusy) {
  TKIsoUnmoveable2* pool = building(TKIsoUnmoveable2::kPool);
  TKIsoNewAnimal* often = pig(30, 80, 1);
  TKIsoNewAnimal* seldom = pig(32, 82, 2);
  TKIsoNewAnimal* dirty = pig(34, 84, 3);
  often->getNewAnimal()->setSwimTimes(4);
  seldom->getNewAnimal()->setSwimTimes(2);
  dirty->getNewAnimal()->setSwimTimes(0);
  dirty->getNewAnimal()->isDirty = true;
  // The tutorial keeps every animal out of the water.
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  session->useGuide1 = 1;
  pool->callToGoSwiming(false);
  EXPECT_EQ(PetManger::shared()->getSwimmingPetArray()->count(), 0u);
  session->useGuide1 = 0;
  // On the timer only clean animals go.
  pool->setSwimCountdown(0);
  draws.fallback = 7;
  pool->onGameTick();
  EXPECT_EQ(seldom->getStateText(), TKIsoPet::RUNTOSWIM);
  EXPECT_EQ(dirty->getStateText(), TKIsoPet::RUNFREE);
  EXPECT_EQ(pool->getSwimCountdown(), 7 % 120 + 60);
  pool->onGameTick();
  EXPECT_EQ(pool->getSwimCountdown(), 66);
  // A tap on the own farm may send a dirty one.
  pool->onClick();
  EXPECT_EQ(dirty->getStateText(), TKIsoPet::RUNTOSWIM);
  EXPECT_EQ(often->getStateText(), TKIsoPet::RUNFREE);
  // Five swimmers: the countdown stands still until one leaves.
  PetManger::shared()->setSwimCount(5);
  pool->onGameTick();
  pool->onGameTick();
  EXPECT_EQ(pool->getSwimCountdown(), 66);
  PetManger::shared()->setSwimCount(4);
  pool->onGameTick();
  EXPECT_EQ(pool->getSwimCountdown(), 65);
}

// -- mate house -------------------------------------------------------------------

TEST_F(ZooZone, TheMateHouseOffersItsAnimalsAndRefusesAPlayingOne) {
  TKIsoUnmoveable2* mate = building(TKIsoUnmoveable2::kMateHouse);
  TKIsoNewAnimal* waiting = pig(30, 80, 1);
  TKIsoNewAnimal* dropped = pig(32, 82, 2);
  waiting->getNewAnimal()->mateState = 1;
  // The menu offers every animal that may enter, as kind 22.
  CCArray* tools = static_cast<CCArray*>(mate->currentActionTools()->objectAtIndex(0));
  ASSERT_EQ(tools->count() % 2, 0u);
  for (unsigned int i = 0; i + 1 < tools->count(); i += 2) {
    EXPECT_NE(dynamic_cast<TKNewAnimal*>(tools->objectAtIndex(i)), nullptr);
    EXPECT_EQ(static_cast<CCInteger*>(tools->objectAtIndex(i + 1))->getValue(), 22);
  }
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::GameTool* tool = TillKeep::GameTool::create();
  tool->kind = 22;
  tool->target = dropped;
  TillKeep::CursorController::shared()->setCurrentTool(tool);
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  // A swimming animal is refused and the cursor stays in the hand.
  dropped->setStateText(TKIsoPet::RUNTOSWIM);
  mate->onFingerOver();
  EXPECT_EQ(waiting->getNewAnimal()->mateState, 1);
  EXPECT_EQ(dropped->getNewAnimal()->mateState, 0);
  EXPECT_NE(TillKeep::CursorController::shared()->getCurrentTool(), nullptr);
  // The swap itself and the server's answer: test_zoo_mate_house.
}

// -- play -------------------------------------------------------------------------

TEST_F(ZooZone, SwimTargetsNeverRepeatTheCellAndANarrowPoolEnds) {
  std::deque<int> seq;
  auto next = [&seq] {
    const int v = seq.empty() ? 0 : seq.front();
    if (!seq.empty()) seq.pop_front();
    return v;
  };
  GridPoint out;
  // Pool 15 x 15 at (0, 0): targets x, y in 4..9; the first draw repeats the cell.
  seq = {1, 2, 1, 3};
  ASSERT_TRUE(TKIsoUnmoveable2::create() != nullptr);
  ASSERT_TRUE(TKIsoNewAnimal::swimTarget(0, 0, 15, 15, GridPoint(5, 6), next, out));
  EXPECT_EQ(out, GridPoint(5, 7));
  EXPECT_TRUE(seq.empty());
  // A 10 x 10 pool has one cell; standing on it leaves nothing to swim to.
  EXPECT_FALSE(TKIsoNewAnimal::swimTarget(0, 0, 10, 10, GridPoint(4, 4), next, out));
  // A pool narrower than ten cells still swims to its middle cell.
  ASSERT_TRUE(TKIsoNewAnimal::swimTarget(0, 0, 3, 3, GridPoint(0, 0), next, out));
  EXPECT_EQ(out, GridPoint(4, 4));
  // A source that keeps drawing the same cell gives up.
  seq.clear();
  EXPECT_FALSE(TKIsoNewAnimal::swimTarget(0, 0, 15, 15, GridPoint(4, 4), next, out));
}

TEST_F(ZooZone, ASwimCountsTheSwimmerAndFloatsForItsBobs) {
  TKIsoUnmoveable2* pool = building(TKIsoUnmoveable2::kPool);
  ASSERT_NE(pool->getModel(), nullptr);
  TKIsoNewAnimal* animal = pig(30, 80, 1);
  animal->setStateText(TKIsoPet::RUNTOSWIM);
  // Entry x, entry y, then the steps: 1 % 10 + 3 = 4... here 0 -> 3 steps.
  draws.queued = {2, 1, 0};
  draws.fallback = 1;  // odd: every step floats, k = 1 % 3 = 1: four bobs (8 s)
  animal->startSwim();
  EXPECT_TRUE(draws.queued.empty());
  EXPECT_EQ(PetManger::shared()->getSwimCount(), 1);
  EXPECT_EQ(animal->getNewAnimal()->getSwimTimes(), 1);
  EXPECT_EQ(animal->getModel()->isoX, 30);  // set on the pool once the jump starts
  run(animal, 0.05f);
  EXPECT_EQ(animal->getModel()->isoX, pool->getModel()->isoX);
  // Jump in (1.7 s) and three float steps of 8 s: still in the water.
  run(animal, 1.7f + 3 * 8.0f - 0.2f);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNTOSWIM);
  EXPECT_EQ(PetManger::shared()->getSwimCount(), 1);
  // The leave step swims out, bobs, splashes and jumps onto land.
  run(animal, 60.0f);
  EXPECT_EQ(PetManger::shared()->getSwimCount(), 0);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNFREE);
}

TEST_F(ZooZone, OnlyARoamingAnimalGoesToPlayAndWithoutABoatItRoamsOn) {
  building(TKIsoUnmoveable2::kPool);
  TKIsoNewAnimal* animal = pig(30, 80, 1);
  for (const std::string& busy : {TKIsoPet::EAT, TKIsoPet::RUNTOSWIM, TKIsoPet::WAITCLICK}) {
    animal->setStateText(busy);
    animal->runToSwim();
    animal->runToPlay("231000", 1);
    animal->runToBoatPlay("230090", 1);
    EXPECT_EQ(animal->getStateText(), busy);
    EXPECT_EQ(animal->getChildByTag(999), nullptr) << busy;
  }
  animal->setStateText(TKIsoPet::RUNFREE);
  animal->runToSwim();
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNTOSWIM);
  EXPECT_NE(animal->getChildByTag(999), nullptr);  // the bubble shows where it goes
  ASSERT_NE(animal->getTargetPoint(), nullptr);
  animal->removeActionTip();
  EXPECT_EQ(animal->getChildByTag(999), nullptr);
  // No boat on this farm: no bubble left hanging, roaming again.
  animal->stop(false);
  animal->setStateText(TKIsoPet::RUNFREE);
  animal->runToBoatPlay("230090", 1);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNFREE);
  EXPECT_EQ(animal->getChildByTag(999), nullptr);
  EXPECT_EQ(animal->getBoatEndGridx(), 25);
  EXPECT_EQ(animal->getBoatEndGridy(), 113);
}

TEST_F(ZooZone, ADecorationIsBusyWhileAnAnimalBouncesOnIt) {
  TillKeep::TKEntity* model = isotest::model(40, 90, isotest::buildingRow(2, 2));
  model->itemId = 231000;
  model->dataId = 7;
  TillKeep::TKIsoDecoration* deco = TillKeep::TKIsoDecoration::create();
  deco->initData(model);
  gamekit::isoStage()->addIsoObject(deco, TillKeep::TKGameIsoStageLayer::kBuildingTag, 7, false);
  TKIsoNewAnimal* animal = pig(36, 86, 1);
  animal->runToPlay("231000", 7);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNTOPLAY);
  ASSERT_EQ(animal->getInteractionBuilding(), deco);
  // Arrived: two bounces (1 % 15 + 1), each high (r1 = 2: 80 x 2 + 170) and
  // turning the positive way (r2 odd).
  animal->stop(false);
  draws.queued = {1, 2, 1, 2, 1, 2, 1};
  draws.fallback = 0;
  animal->startInteractionJump();
  EXPECT_TRUE(deco->getIsDoingInteraction());
  const CCPoint p = TKMap::gridToOpengl(41, 91);
  float highest = -1000;
  float turned = 0;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    run(animal, 1.0f / 60.0f);
    if (animal->getStateText() != TKIsoPet::RUNTOPLAY) break;
    highest = std::max(highest, animal->getPositionY() - p.y);
    turned = std::max(turned, animal->getRotation());
  }
  EXPECT_NEAR(highest, 330.0f, 1.0f);
  EXPECT_NEAR(turned, 360.0f, 0.5f);
  run(animal, 2.0f);
  // Landed beside it, roaming again, the decoration free for the next one.
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNFREE);
  EXPECT_FALSE(deco->getIsDoingInteraction());
  deco->removeFromParentAndCleanup(true);
}

TEST_F(ZooZone, TheBoatRocksItsAnimalAndIsFreeAgainAfterTheJumpAshore) {
  TillKeep::TKEntity* model = isotest::model(20, 110, isotest::buildingRow(4, 4));
  model->itemId = 230090;
  model->dataId = 3;
  TillKeep::TKIsoExpandArch* boat = TillKeep::TKIsoExpandArch::create();
  boat->initData(model);
  gamekit::isoStage()->addIsoObject(boat, TillKeep::TKGameIsoStageLayer::kBuildingTag, 3, false);
  TKIsoNewAnimal* animal = pig(30, 104, 1);
  animal->runToBoatPlay("230090", 3);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNTOBOAT);
  ASSERT_EQ(animal->getBoatIsoBuilding(), boat);
  EXPECT_EQ(animal->getBoatEndGridx(), 27);
  EXPECT_EQ(animal->getBoatEndGridy(), 104);
  // On board: three rocks (2 % 6 + 1), each the same four arcs of 0.8 s.
  animal->stop(false);
  draws.queued = {2};
  draws.fallback = 0;
  animal->startJumpToBoat();
  EXPECT_TRUE(boat->getIsDoingInteraction());
  run(animal, 0.8f + 3 * 3.2f - 0.1f);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNTOBOAT);
  EXPECT_TRUE(boat->getIsDoingInteraction());
  // The jump ashore (0.6 s with r % 3 = 0), then roaming.
  run(animal, 1.0f);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::RUNFREE);
  EXPECT_FALSE(boat->getIsDoingInteraction());
  boat->removeFromParentAndCleanup(true);
}

// -- the guide's animal -----------------------------------------------------------

TEST_F(ZooZone, TheGuidesAnimalIsAZooAnimalHeldInPlace) {
  PetManger* manager = PetManger::shared();
  EXPECT_EQ(manager->getTApet(), nullptr);
  // A pet first in the list is passed over.
  TillKeep::TKPet* petModel = TillKeep::TKPet::create();
  petModel->setPet(petText(kKitten, 1000, 1000), 1, nullptr);
  petModel->isoX = 20;
  petModel->isoY = 20;
  TKIsoPet* kitten = TKIsoPet::create();
  kitten->initData(petModel);
  manager->addAnimalView(kitten);
  EXPECT_EQ(manager->getTApet(), nullptr);
  TKIsoNewAnimal* animal = pig(30, 80, 1);
  animal->setStateText(TKIsoPet::RUNFREE);
  EXPECT_EQ(manager->getTApet(), animal);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::WAITCLICK);
  EXPECT_EQ(kitten->getStateText() == TKIsoPet::WAITCLICK, false);
  // A mating animal is handed out but not stopped.
  animal->setStateText(TKIsoPet::MATEING);
  EXPECT_EQ(manager->getTApet(), animal);
  EXPECT_EQ(animal->getStateText(), TKIsoPet::MATEING);
  // The one set for the guide wins.
  TKIsoNewAnimal* other = pig(32, 82, 2);
  manager->setTaPet(other);
  EXPECT_EQ(manager->getTApet(), other);
}

}  // namespace
