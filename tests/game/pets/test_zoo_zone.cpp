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
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKTile.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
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

// -- the zone's layout ------------------------------------------------------------

// The zone's fixed pieces, the village's service buildings and the zoo
// house's footprint, from the configuration the game reads.
const int kZonePieces[] = {200022, 200023, 200025, 200026, 200027, 200028, 200029,
                           200030, 200031, 200032, 200033, 200034, 200035};
const int kVillage[] = {200001, 200002, 200003, 200004, 200005, 200006, 200007, 200008,
                        200009, 200010, 200011, 200012, 200013, 200014, 200015, 200016,
                        200017, 200018, 200019, 200020, 200021, 200036};

struct Footprint {
  int id = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool meets(const Footprint& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

Footprint footprintOf(int id) {
  Footprint f;
  f.id = id;
  TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(id);
  if (row == nullptr) return f;
  const size_t cut = row->iso_pos.find('_');
  f.x = TillKeep::CommUtil::toInt(row->iso_pos.substr(0, cut));
  f.y = cut == std::string::npos ? 0 : TillKeep::CommUtil::toInt(row->iso_pos.substr(cut + 1));
  f.w = row->gridWidth;
  f.h = row->gridHeight;
  return f;
}

// The stage point of a fractional grid position.
CCPoint gridPoint(float x, float y) {
  const CCPoint o = TKMap::gridToOpengl(0, 0);
  return CCPoint(o.x + 32.0f * (x - y), o.y - 16.0f * (x + y));
}

TEST_F(ZooZone, TheZoneIsOneFenceInsideTheRailAreaWithEveryPieceApart) {
  std::vector<Footprint> zone;
  for (int id : kZonePieces) zone.push_back(footprintOf(id));
  zone.push_back(footprintOf(kZooHouse));
  for (const Footprint& f : zone) {
    ASSERT_GT(f.w * f.h, 0) << f.id;
    // Inside the area where the zoo animals count as inside the rail.
    EXPECT_GE(f.x, 10) << f.id;
    EXPECT_LE(f.x + f.w - 1, 55) << f.id;
    EXPECT_GE(f.y, 69) << f.id;
    // Below the village: no service building stands on it.
    for (int id : kVillage) {
      const Footprint v = footprintOf(id);
      EXPECT_FALSE(f.meets(v)) << f.id << " meets the village's " << id;
    }
  }
  // Every piece apart, but the toy, which floats on its pool from the
  // pool's corner.
  for (size_t i = 0; i < zone.size(); ++i) {
    for (size_t j = i + 1; j < zone.size(); ++j) {
      const bool toyInPool = (zone[i].id == TKIsoUnmoveable2::kPool &&
                              zone[j].id == TKIsoUnmoveable2::kLaps) ||
                             (zone[j].id == TKIsoUnmoveable2::kPool &&
                              zone[i].id == TKIsoUnmoveable2::kLaps);
      EXPECT_EQ(toyInPool, zone[i].meets(zone[j])) << zone[i].id << " and " << zone[j].id;
    }
  }
  const Footprint west = footprintOf(TKIsoUnmoveable2::kRailingNorth);
  const Footprint east = footprintOf(TKIsoUnmoveable2::kRailingEast);
  const Footprint left = footprintOf(TKIsoUnmoveable2::kRailingWest);
  const Footprint gate = footprintOf(TKIsoUnmoveable2::kDoor);
  const Footprint right = footprintOf(TKIsoUnmoveable2::kRailingSouth);
  // The north fence is one line without a gap: side rail, rail, gate, rail,
  // side rail, one cell deep on the same row.
  const int row = west.y;
  for (const Footprint& f : {west, left, gate, right, east}) EXPECT_EQ(f.y, row) << f.id;
  for (const Footprint& f : {left, gate, right}) EXPECT_EQ(f.h, 1) << f.id;
  EXPECT_EQ(west.w, 1);
  EXPECT_EQ(east.w, 1);
  EXPECT_EQ(left.x, west.x + 1);
  EXPECT_EQ(gate.x, left.x + left.w);
  EXPECT_EQ(right.x, gate.x + gate.w);
  EXPECT_EQ(east.x, right.x + right.w);
  // The side rails run down past the last row an animal can walk between them.
  int lastWalkable = row;
  while (TKMap::isWalkableArea(west.x + 1, lastWalkable + 1) &&
         TKMap::isWalkableArea(east.x - 1, lastWalkable + 1)) {
    ++lastWalkable;
  }
  EXPECT_GT(lastWalkable, row);
  EXPECT_GT(west.y + west.h - 1, lastWalkable);
  EXPECT_GT(east.y + east.h - 1, lastWalkable);
  // Everything else stands between the rails, behind the north fence.
  for (const Footprint& f : zone) {
    if (f.id == west.id || f.id == east.id || f.id == left.id || f.id == gate.id ||
        f.id == right.id) {
      continue;
    }
    EXPECT_GT(f.x, west.x) << f.id;
    EXPECT_LT(f.x + f.w - 1, east.x) << f.id;
    EXPECT_GT(f.y, row) << f.id;
    EXPECT_LE(f.y + f.h - 1, lastWalkable) << f.id;
  }
  // The toy starts on the pool's corner; the swim range lies in the water.
  const Footprint pool = footprintOf(TKIsoUnmoveable2::kPool);
  const Footprint toy = footprintOf(TKIsoUnmoveable2::kLaps);
  EXPECT_EQ(toy.x, pool.x);
  EXPECT_EQ(toy.y, pool.y);
  const TKIsoUnmoveable2::PoolRange range = TKIsoUnmoveable2::poolRange();
  EXPECT_GE(range.minX, pool.x);
  EXPECT_GE(range.minY, pool.y);
  EXPECT_LE(range.maxX, pool.x + pool.w - 1);
  EXPECT_LE(range.maxY, pool.y + pool.h - 1);
  // The pictures are drawn for their footprints: as wide as the footprint's
  // diamond.
  TKIsoUnmoveable2* door = building(TKIsoUnmoveable2::kDoor);
  auto* doorPicture = dynamic_cast<engine2d::CCSprite*>(
      door->getSkin()->getChildByTag(TKIsoUnmoveable2::kDoor));
  ASSERT_NE(doorPicture, nullptr);
  EXPECT_FLOAT_EQ(doorPicture->getContentSize().width, (gate.w + gate.h) * 32.0f);
  for (int id = TKIsoUnmoveable2::kBoardFirst; id <= TKIsoUnmoveable2::kBoardLast; ++id) {
    const Footprint f = footprintOf(id);
    TKIsoUnmoveable2* board = building(id);
    auto* picture = dynamic_cast<engine2d::CCSprite*>(board->getSkin()->getChildByTag(id));
    ASSERT_NE(picture, nullptr) << id;
    EXPECT_FLOAT_EQ(picture->getContentSize().width, (f.w + f.h) * 32.0f) << id;
  }
  engine2d::CCSprite* water = TillKeep::CommUtil::imageToSprite("animal pool_1_SW.png", false);
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->getContentSize().width, (pool.w + pool.h) * 32.0f);
}

TEST_F(ZooZone, ATapOnTheZooHouseFindsItAmongTheZoneAndOpensTheShopAtItsAnimals) {
  for (int id : kZonePieces) building(id);
  const Footprint f = footprintOf(kZooHouse);
  TillKeep::TKNewAnimalHouse* model = TillKeep::TKNewAnimalHouse::create();
  model->itemId = kZooHouse;
  model->dataId = 5;
  model->isoX = f.x;
  model->isoY = f.y;
  model->buildingRow = TillKeep::TKModelRows::building(kZooHouse);
  model->houseLevel = 1;
  TillKeep::TKIsoNewAnimalHouse* view = TillKeep::TKIsoNewAnimalHouse::create();
  view->initData(model);
  view->initSkin();
  gamekit::isoStage()->addIsoObject(view, TillKeep::TKGameIsoStageLayer::kBuildingTag, kZooHouse,
                                    false);
  // The side rails run far down the map, so the stage's depth order draws
  // them (and the fence) in front of the house.
  for (TKIsoUnmoveable2* piece : buildings) {
    piece->getParent()->reorderChild(piece, view->getZOrder() + 10);
  }
  // The pen's front corner, its middle, its sides, the barn's wall and roof
  // behind the footprint's top corner.
  const CCPoint top = gridPoint(f.x, f.y), bottom = gridPoint(f.x + f.w, f.y + f.h);
  const CCPoint taps[] = {bottom + CCPoint(0, 24),
                          gridPoint(f.x + f.w / 2.0f, f.y + f.h / 2.0f),
                          gridPoint(f.x + f.w - 0.5f, f.y + 1.0f),
                          gridPoint(f.x + 1.0f, f.y + f.h - 0.5f),
                          top + CCPoint(0, -40),
                          top + CCPoint(0, 60)};
  for (const CCPoint& p : taps) {
    EXPECT_EQ(gamekit::isoStage()->getObjectByPoint(p.x, p.y), view)
        << "tap at " << p.x << ", " << p.y;
  }
  // Empty, the house opens the shop at the first of its animals the shop
  // sells (the first it takes, 10010, is never sold), on that animal's tab.
  gamekit::resetPopupManager();
  view->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::ShopUI::shared());
  int sold = 0;
  for (const std::string& id : model->buildingRow->input_idVec) {
    TillKeep::TKDBBaseDefault* row =
        TillKeep::TKDatabaseDefault::shared()->objectForKey(TillKeep::CommUtil::toInt(id));
    if (row != nullptr && row->in_store >= 0 && row->in_store < 6) {
      sold = row->id;
      break;
    }
  }
  ASSERT_NE(sold, 0);
  EXPECT_NE(sold, TillKeep::CommUtil::toInt(model->buildingRow->input_idVec.front()));
  EXPECT_EQ(TillKeep::ShopUI::shared()->getcurrentItemId(), sold);
  const int tab = TillKeep::ShopUI::shared()->getTabIndex();
  TillKeep::ShopUI::shared()->refreshItemData();
  const auto& list = TillKeep::ShopUI::shared()->getTabList(tab);
  EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                          [&](TillKeep::TKDBBaseDefault* row) { return row != nullptr && row->id == sold; }))
      << "tab " << tab << " does not sell " << sold;
  gamekit::resetPopupManager();
  view->removeFromParentAndCleanup(true);
}

// A rail piece's picture: its rail runs from (8, 44) to (104, 92) points of
// its top left (down to the right; the side rails show it mirrored).
const CCPoint kRailFrom(8, 44), kRailTo(104, 92);

TEST_F(ZooZone, EachRailIsDrawnAlongItsOwnFootprint) {
  for (int id : {TKIsoUnmoveable2::kRailingWest, TKIsoUnmoveable2::kRailingSouth,
                 TKIsoUnmoveable2::kRailingNorth, TKIsoUnmoveable2::kRailingEast}) {
    const Footprint f = footprintOf(id);
    const bool alongX = f.h == 1;
    const float length = static_cast<float>(alongX ? f.w : f.h);
    // The footprint's middle line, from its first cell to its last.
    const CCPoint start = alongX ? gridPoint(f.x, f.y + 0.5f) : gridPoint(f.x + 0.5f, f.y);
    const CCPoint cell = alongX ? CCPoint(32, -16) : CCPoint(-32, -16);
    const float cellLength = std::sqrt(cell.x * cell.x + cell.y * cell.y);
    // Half the footprint's breadth across the line.
    const float halfBreadth = 1024.0f / cellLength / 2.0f;
    auto along = [&](const CCPoint& p) {
      const CCPoint d(p.x - start.x, p.y - start.y);
      return (d.x * cell.x + d.y * cell.y) / (cellLength * cellLength);
    };
    auto across = [&](const CCPoint& p) {
      const CCPoint d(p.x - start.x, p.y - start.y);
      return std::fabs(d.x * cell.y - d.y * cell.x) / cellLength;
    };
    TKIsoUnmoveable2* rail = building(id);
    CCArray* pieces = rail->getSkin()->getChildren();
    ASSERT_NE(pieces, nullptr) << id;
    ASSERT_GT(pieces->count(), 0u) << id;
    const CCPoint base = rail->getPosition() + rail->getSkin()->getPosition();
    float reached = 0.0f;
    for (unsigned int i = 0; i < pieces->count(); ++i) {
      auto* piece = static_cast<engine2d::CCSprite*>(pieces->objectAtIndex(i));
      const engine2d::CCSize size = piece->getContentSize();
      ASSERT_GT(size.width, 0.0f) << id << " piece " << i << ": no picture";
      // The picture's own point (u, v from its top left) on the stage.
      auto onStage = [&](const CCPoint& uv) {
        const CCPoint anchor = piece->getAnchorPoint();
        const float sx = piece->getScaleX();
        const CCPoint at = base + piece->getPosition();
        return CCPoint(at.x + sx * (uv.x - anchor.x * size.width),
                       at.y + (size.height - uv.y) - anchor.y * size.height);
      };
      const CCPoint a = onStage(kRailFrom), b = onStage(kRailTo);
      for (const CCPoint& p : {a, b}) {
        EXPECT_LE(across(p), halfBreadth) << id << " piece " << i << " leaves its footprint";
        EXPECT_GE(along(p), -0.5f) << id << " piece " << i << " starts before its footprint";
        EXPECT_LE(along(p), length + 0.5f) << id << " piece " << i << " ends past its footprint";
      }
      // Along the line, away from the start, and no gap behind the pieces before.
      EXPECT_GT(along(b), along(a) + 2.5f) << id << " piece " << i;
      EXPECT_LE(along(a), reached + 0.5f) << id << " piece " << i << " leaves a gap";
      reached = std::max(reached, along(b));
    }
    // The pieces reach the footprint's far end.
    EXPECT_GE(reached, length - 1.5f) << id;
  }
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

// -- newcomers to the zone -------------------------------------------------------

// The tiles of the zone's rectangle `f` (grown by `ring`) that hold `view`.
std::vector<GridPoint> tilesHolding(TKIsoPet* view, const Footprint& f, int ring) {
  std::vector<GridPoint> out;
  for (int x = f.x - ring; x < f.x + f.w + ring; ++x) {
    for (int y = f.y - ring; y < f.y + f.h + ring; ++y) {
      TillKeep::TKTile* tile = TillKeep::TKTileManager::shared()->getTile(x, y, 1);
      if (tile != nullptr && tile->getPets() != nullptr && tile->getPets()->containsObject(view)) {
        out.emplace_back(x, y);
      }
    }
  }
  return out;
}

// Newborns come out beside the mate house, an animal of a jigsaw or a
// limited sale at its spot; each lands on a walkable tile inside the rails
// that nobody stands or landed on (never on the front fence, a building, the
// water or its twin's tile) and holds it until it stops elsewhere.
TEST_F(ZooZone, NewcomersLandOnFreeTilesOfTheZoneEachOnItsOwn) {
  for (int id : kZonePieces) building(id);
  const Footprint mate = footprintOf(TKIsoUnmoveable2::kMateHouse);
  const Footprint zone{0, 10, 69, 46, 60};
  // A pig standing on the first tile in front of the mate house.
  const GridPoint taken(mate.x - 1, mate.y + mate.h);
  TKIsoNewAnimal* standing = pig(taken.x, taken.y, 0);
  ASSERT_EQ(tilesHolding(standing, zone, 0), std::vector<GridPoint>{taken});
  TillKeep::TKGameSession* s = TillKeep::TKGameObjectManager::shared()->getSession();
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* what;
    int code;
    Footprint near;  // the spot or building it lands beside
    int reach;       // at most this many tiles from it
  } cases[] = {
      {"first newborn", 5, mate, 1},
      {"second newborn", 6, mate, 1},
      {"a third young", 5, mate, 2},
      {"a jigsaw's animal north of the fence", 4, Footprint{0, 50, 74, 1, 1}, 5},
      {"a limited sale's animal at a free spot", 3, Footprint{0, 36, 85, 1, 1}, 0},
      {"the next one where that one stands", 3, Footprint{0, 36, 85, 1, 1}, 1},
  };
  std::vector<GridPoint> landed{taken};
  int index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->newPetSource = c.code;
    TKIsoNewAnimal* young =
        PetManger::shared()->addNewAnimal("10020:1:1:0:0:1", index++, house, false, false, false);
    ASSERT_NE(young, nullptr);
    young->stopAllActions();
    const std::vector<GridPoint> held = tilesHolding(young, zone, 0);
    ASSERT_EQ(held.size(), 1u);
    const GridPoint at = held[0];
    EXPECT_TRUE(TKIsoUnmoveable2::isInsideZone(at.x, at.y)) << at.x << "," << at.y;
    TillKeep::TKTile* tile = TillKeep::TKTileManager::shared()->getTile(at.x, at.y, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->getisWalkable()) << at.x << "," << at.y;
    EXPECT_EQ(tile->getOwner(), nullptr) << at.x << "," << at.y;
    EXPECT_EQ(tile->getPets()->count(), 1u) << at.x << "," << at.y;
    for (const GridPoint& other : landed) {
      EXPECT_FALSE(other.x == at.x && other.y == at.y) << at.x << "," << at.y;
    }
    const int dx = std::max({c.near.x - at.x, at.x - (c.near.x + c.near.w - 1), 0});
    const int dy = std::max({c.near.y - at.y, at.y - (c.near.y + c.near.h - 1), 0});
    EXPECT_LE(std::max(dx, dy), c.reach) << at.x << "," << at.y;
    landed.push_back(at);
  }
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
