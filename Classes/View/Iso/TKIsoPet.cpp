/*
 * Drives one pet on the farm's iso map: where it lands when it first appears, how it roams, walks
 * A* paths tile by tile, eats at a pet house bowl, sleeps ready for harvest, and sends the harvest
 * command with its own undo. The string `state` decides what happens when a walk, idle pause or
 * meal ends, because every such ending goes through onEventHandler. The model's isoX/isoY always
 * hold the cell the pet is heading to or stands on, and stop() snaps them back to the drawn
 * position and claims tiles. All randomness comes from one replaceable source, so roaming can be
 * replayed with a fixed generator.
 */
#include "View/Iso/TKIsoPet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKCircusManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKAstar.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCCallFunc;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCMoveTo;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSequence;
using engine2d::CCString;

// Values held in `state`; onEventHandler chooses the next step by comparing `state` against them,
// and isPlayingState groups the swim, play and boat ones.
const std::string TKIsoPet::READYHARVEST = "readyHarvest";
const std::string TKIsoPet::RUNFREE = "runFree";
const std::string TKIsoPet::RUNEAT = "runToEat";
const std::string TKIsoPet::EAT = "eat";
const std::string TKIsoPet::RUNHOUSE = "runhouse";
const std::string TKIsoPet::WAITCLICK = "waitclick";
const std::string TKIsoPet::RUNMATE = "runmate";
const std::string TKIsoPet::MATEING = "mateing";
const std::string TKIsoPet::GOHOME = "gohome";
const std::string TKIsoPet::RUNTOPLAY = "runToPlay";
const std::string TKIsoPet::RUNTOBOAT = "runToBoat";
const std::string TKIsoPet::RUNTOSWIM = "runToSwim";
const std::string TKIsoPet::INRUT = "inRut";
const std::string TKIsoPet::MOVING_STATE = "moving_state";
const std::string TKIsoPet::RUNOUT = "runout";

namespace {

// Where an animal leaving the farm walks to.
const GridPoint kFarmExit(60, 90);
// Rings tried around a footprint: 1, 3, ..., 11.
const int kRings[] = {1, 3, 5, 7, 9, 11};
// How far around its spot a newcomer to the zone looks for a free tile.
const int kLandingRings = 12;
// How far a free walk may go, in cells.
const float kRoamReach = 15.0f;
// Number of random roam targets runFree may draw; only a draw that lands off the tile map (null
// tile) goes on to the next try.
const int kRoamTries = 30;
// Item id whose first placed entity getPoolBuilding takes as the swimming place.
const int kPoolItemId = 200033;
// Cap checked against PetManger's swim count before a pet may start swimming.
const int kMaxSwimmers = 10;
// Reward item id that harvestRewards turns into a "coin" entry instead of a packageReward entry.
const int kCoinItemId = 100021;

// Skeleton actions.
const int kActWalk = 1;
const int kActSleep = 2;
const int kActRun = 3;
const int kActEat = 4;
// Played with idleOver as its callback, so an idle pause hands control back to onEventHandler.
const int kActIdle = 5;

// Shortcuts to shared game objects; session(), player() and stage() can be null and their callers
// check.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }

// Function-local static, so the generator exists on first use and setRandomSource can replace it
// for every later draw.
std::function<int()>& randomSource() {
  static std::function<int()> source = [] { return std::rand(); };
  return source;
}

// A draw in [0, 1): rand() x 2^-31 in single precision.
float nextDraw() { return static_cast<float>(randomSource()()) * (1.0f / 2147483648.0f); }

// One collection of a pet's product: what the screen credited and whether
// the server refused it.
class PetHarvest : public CCObject {
 public:
  // Autoreleased; showHarvest retains it once as pendingHarvest and once more for landHarvestExp.
  static PetHarvest* create() {
    auto* h = new PetHarvest();
    h->autorelease();
    return h;
  }
  // Experience shown flying off on collection, and taken back from the player if the server
  // refuses.
  int exp = 0;
  // Set only when landHarvestExp has actually credited the experience, so a refusal subtracts it
  // only in that case.
  bool expCredited = false;
  // Set by the refusal handler; a landHarvestExp that arrives later then removes the icon instead
  // of crediting.
  bool refused = false;
  // This and the next three fields are the pet's values before pet->harvest(), written back on
  // refusal.
  bool hadProduct = false;
  int feedTime = 0;
  int collectTime = 0;
  int updateTime = 0;
};

// Returns false, leaving `out` untouched, for a null dictionary, a missing key or a value that is
// not a CCString.
bool textOf(CCDictionary* d, const char* key, std::string& out) {
  auto* s = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  if (s == nullptr) return false;
  out = s->getCString();
  return true;
}

// The elements of a reply's list: a dictionary's values or an array's.
CCArray* elementsOf(CCObject* list) {
  // Any other kind of value, including null, gives an empty array, so callers can loop over the
  // result without a check.
  CCArray* out = CCArray::create();
  if (auto* dict = dynamic_cast<CCDictionary*>(list)) {
    CCArray* keys = dict->allKeys();
    for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
      auto* key = static_cast<CCString*>(keys->objectAtIndex(i));
      if (CCObject* v = dict->objectForKey(key->getCString())) out->addObject(v);
    }
  } else if (auto* array = dynamic_cast<CCArray*>(list)) {
    out->addObjectsFromArray(array);
  }
  return out;
}

}  // namespace

// An empty function puts back the default std::rand generator, so the source is never left empty.
void TKIsoPet::setRandomSource(std::function<int()> source) {
  if (source) {
    randomSource() = std::move(source);
  } else {
    randomSource() = [] { return std::rand(); };
  }
}

// Raw integer from the same source nextDraw uses, so replacing the source affects both.
int TKIsoPet::nextRandom() { return randomSource()(); }

// A new pet starts as free roaming and shares the single A* searcher.
TKIsoPet::TKIsoPet() : state(RUNFREE), astar(TKAstar::shared()) {}

// Releases the step copies and any harvest record still waiting for its command, and frees the
// owned target point; the qualified call reaches this class's clearTiles without virtual dispatch.
TKIsoPet::~TKIsoPet() {
  TKIsoPet::clearTiles();
  CC_SAFE_RELEASE(path);
  CC_SAFE_RELEASE(pendingHarvest);
  delete targetPoint;
}

// A failed init deletes the object before it is ever autoreleased; the class name is set only on
// success.
TKIsoPet* TKIsoPet::create() {
  auto* view = new TKIsoPet();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPet");
  return view;
}

bool TKIsoPet::isPlayingState(const std::string& s) {
  return s == RUNTOSWIM || s == RUNTOPLAY || s == RUNTOBOAT;
}

// Roaming starts at walking speed until runFree or a run command changes it.
bool TKIsoPet::init() {
  if (!TKIsoEntity::init()) return false;
  speed = kWalkSpeed;
  return true;
}

void TKIsoPet::initSkin() { TKIsoEntity::initSkin(); }

// stop(false) ends tweens without running onEventHandler, so disposal never starts a new walk; the
// pet's tile registrations are removed before the base dispose runs.
void TKIsoPet::dispose() {
  stop(false);
  TKIsoPet::clearTiles();
  skinNode = nullptr;
  TKIsoEntity::dispose();
}

// Null when no model is bound or the model is not a TKPet; most callers check for this.
TKPet* TKIsoPet::getanimalItem() { return dynamic_cast<TKPet*>(m_model); }

// Empty state string passed as the first argument of every skinNode->setState call.
std::string TKIsoPet::getState() { return ""; }

// -- binding --------------------------------------------------------------------

void TKIsoPet::initData(TKEntity* model) {
  // Retains before releasing, so binding the same model again does not free it in between.
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  TKPet* pet = getanimalItem();
  skinName = pet != nullptr && pet->animalRow != nullptr ? pet->animalRow->name : "";
  // The skin node is created once; later rebinds keep it and only change the model and skin name.
  if (skinNode == nullptr) {
    skinNode = TKPetNode::create();
    skinNode->setPosition(CCPoint(0, -32));
    addChild(skinNode);
    setSkin(skinNode);
  }
  // Chooses the landing cell before choosing the first action, because roaming picks its targets
  // around the model's cell.
  constructor();
  // At home, a pet that already has its product starts asleep and ready; when visiting a friend it
  // always roams.
  if (!visiting() && pet != nullptr && pet->isHarvestable()) {
    sleep(nullptr);
  } else {
    runFree(-1);
  }
}

// Builds its own TKPet from the item id for the placement cursor and holds it retained in m_model;
// no landing or roaming is set up.
void TKIsoPet::initCursor(int itemId) {
  skinInitialized = true;
  TKPet* pet = TKPet::create();
  pet->setanimalItem(itemId);
  CC_SAFE_RETAIN(pet);
  CC_SAFE_RELEASE(m_model);
  m_model = pet;
  skinName = pet->animalRow != nullptr ? pet->animalRow->name : "";
  skinNode = TKPetNode::create();
  skinNode->setAnchorPoint(CCPoint(0, 0));
  skinNode->setPosition(CCPoint(0, 0));
  addChild(skinNode);
  setSkin(skinNode);
  // The cursor only shows the animal standing: no roaming after the pause.
  skinNode->setState(getState(), skinName, kActIdle, true, nullptr);
}

// Writes the pet house's cell and size in tiles; with no house it gives 0,0 and 1x1, and a house
// without a stored row looks its row up by item id. Sizes are at least 1.
void TKIsoPet::houseFootprint(int& x, int& y, int& w, int& h) {
  TKPet* pet = getanimalItem();
  TKPetBuilding* house = pet != nullptr ? pet->petHouse : nullptr;
  x = house != nullptr ? house->isoX : 0;
  y = house != nullptr ? house->isoY : 0;
  TKBuildingDefault* row = house != nullptr ? house->buildingRow : nullptr;
  if (row == nullptr && house != nullptr) row = TKModelRows::building(house->itemId);
  w = row != nullptr ? std::max(1, row->gridWidth) : 1;
  h = row != nullptr ? std::max(1, row->gridHeight) : 1;
}

// A tile counts as free only if it is inside the zone, is a walkable layer-1 tile and has no pet
// registered on it.
bool TKIsoPet::isFreeZoneTile(int x, int y) {
  if (!TKIsoUnmoveable2::isInsideZone(x, y)) return false;
  TKTile* tile = TKTileManager::shared()->getTile(x, y, 1);
  if (tile == nullptr || !tile->getisWalkable()) return false;
  return tile->getPets() == nullptr || tile->getPets()->count() == 0;
}

// With spotItself the spot tile is tried before any ring; the rings never include footprint tiles.
bool TKIsoPet::zoneLanding(int x, int y, int w, int h, bool spotItself, GridPoint& out) {
  if (spotItself && isFreeZoneTile(x, y)) {
    out = GridPoint(x, y);
    return true;
  }
  // Ring by ring around the footprint, the sides nearer the viewer first,
  // the first free tile.
  for (int r = 1; r <= kLandingRings; ++r) {
    // For x=10, y=20, w=2, h=1 and r=1 the ring is row 21 from x 9 to 12, then (12,20),(12,19),
    // then row 19 from 11 down to 9, then (9,20): ten tiles, the border of the 4x3 box around the
    // footprint.
    std::vector<GridPoint> ring;
    for (int tx = x - r; tx <= x + w + r - 1; ++tx) ring.emplace_back(tx, y + h + r - 1);
    for (int ty = y + h + r - 2; ty >= y - r; --ty) ring.emplace_back(x + w + r - 1, ty);
    for (int tx = x + w + r - 2; tx >= x - r; --tx) ring.emplace_back(tx, y - r);
    for (int ty = y - r + 1; ty <= y + h + r - 2; ++ty) ring.emplace_back(x - r, ty);
    for (const GridPoint& p : ring) {
      if (isFreeZoneTile(p.x, p.y)) {
        out = p;
        return true;
      }
    }
  }
  // Nothing free within 12 rings; callers then use aroundHouse or the spot itself.
  return false;
}

// Tries rings 1, 3, ..., 11 with farSidesFirst true, so on each ring the far sides are scanned
// only when the near sides have no walkable tile. With nothing found it returns the cell
// diagonally behind the house corner.
GridPoint TKIsoPet::aroundHouse(int hx, int hy, int hw, int hh) {
  TKTile* found = nullptr;
  for (int r : kRings) {
    found = getPositionAround(hx, hy, hw, hh, r, true);
    if (found != nullptr) break;
  }
  return found != nullptr ? GridPoint(found->getmapgridX(), found->getmapgridY())
                          : GridPoint(hx - 1, hy - 1);
}

// Precedence: a circus win, then the session's newPetSource code (5/6 mate house, 4/3 zone spots,
// 2 near the house), then a drop on the stage, then for a model still at 0,0 a tile around the
// house; otherwise the model keeps its stored cell.
void TKIsoPet::constructor() {
  if (m_model == nullptr) return;
  GridPoint cell(m_model->isoX, m_model->isoY);
  TKGameSession* s = session();
  TKGameIsoStageLayer* st = stage();
  // Without a session the code is 0, so only the circus, drop and 0,0 cases can apply.
  const int code = s != nullptr ? s->newPetSource : 0;
  bool landed = false;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseFootprint(hx, hy, hw, hh);
  TKCircusManager* circus = TKCircusManager::shared();
  if (circus->newPetPending == 1) {
    // An animal just won at the circus comes out beside the circus.
    cell = GridPoint(78, 35);
    // Cleared here, so only the next pet constructed comes out at the circus.
    circus->newPetPending = 0;
  } else if (code == 5 || code == 6) {
    // A newborn comes out beside the mate house, on a tile of its own.
    TKBuildingDefault* mateHouse = TKModelRows::building(TKIsoUnmoveable2::kMateHouse);
    std::vector<std::string> xy;
    // A missing mate house row leaves `xy` empty, so `landed` stays false and the house fallback
    // is used.
    if (mateHouse != nullptr) CommUtil::splitStr(TKModelRows::isoPosOf(mateHouse), "_", xy);
    landed = xy.size() >= 2 &&
             zoneLanding(CommUtil::toInt(xy[0]), CommUtil::toInt(xy[1]),
                         std::max(1, mateHouse->gridWidth), std::max(1, mateHouse->gridHeight),
                         false, cell);
    // The code is consumed, so only one newcomer per set code lands this way; `s` is non-null here
    // because the code was read from it.
    s->newPetSource = 0;
    if (!landed) cell = aroundHouse(hx, hy, hw, hh);
  } else if (code == 4 || code == 3) {
    // A jigsaw's animal, or one of a limited sale: at its spot of the zone,
    // or the nearest free tile to it.
    const GridPoint spot = code == 4 ? GridPoint(50, 74) : GridPoint(36, 85);
    // spotItself is true, so the spot tile is used whenever it is free.
    landed = zoneLanding(spot.x, spot.y, 1, 1, true, cell);
    if (!landed) cell = spot;
  } else if (code == 2) {
    // Code 2 places the pet eight cells past the house corner on both axes, with no free-tile
    // check.
    cell = GridPoint(hx + 8, hy + 8);
  } else if (st != nullptr && st->getIsPetDropped()) {
    cell = st->getPetDropGrid();
    // The drop flag is cleared so the next pet does not land on the same drop cell.
    st->setIsPetDropped(false);
  } else if (cell.x == 0 && cell.y == 0) {
    cell = aroundHouse(hx, hy, hw, hh);
  }
  m_model->isoX = cell.x;
  m_model->isoY = cell.y;
  // The landing tile is taken until the animal stops elsewhere: the next
  // one to land looks further.
  if (landed) initTiles();
  // The node is moved to the cell's screen point directly, with no walk.
  setPosition(TKMap::gridToOpengl(cell.x, cell.y));
}

// -- roaming --------------------------------------------------------------------

void TKIsoPet::playAction(int action, bool loop, engine2d::SEL_CallFuncO callback) {
  // Without a skin node nothing plays and no callback fires; the callback is wrapped with a null
  // object argument.
  if (skinNode == nullptr) return;
  CCCallFuncO* call = callback != nullptr ? CCCallFuncO::create(this, callback, nullptr) : nullptr;
  skinNode->setState(getState(), skinName, action, loop, call);
}

// Mode -1 chooses at random, 1 walks, 3 runs and 5 idles. A draw is in [0, 1), so about 40% of
// draws run (r > 0.6) and the rest walk; only a draw of exactly 0 idles, or runs if the last pause
// was already idle. Any other mode keeps the current speed and animation and goes on to pick a
// target.
void TKIsoPet::runFree(int mode) {
  if (mode < 0) {
    const double r = nextDraw();
    if (r > 0.6) {
      mode = 3;
    } else if (r > 0) {
      mode = 1;
    } else {
      mode = wasIdle ? 3 : 5;
    }
  }
  if (mode == 1) {
    speed = kWalkSpeed;
    playAction(kActWalk, true, nullptr);
  } else if (mode == 3) {
    speed = kRunSpeed;
    playAction(kActRun, true, nullptr);
  } else if (mode == 5) {
    // An idle pause returns at once; idleOver later sends control back through onEventHandler.
    wasIdle = true;
    playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
    return;
  }
  wasIdle = false;
  TKTileManager* tiles = TKTileManager::shared();
  // A walkable or unowned target tile is walked to. An owned, non-walkable one makes the pet look
  // for a tile around its own rectangle, and if none is found the loop stops without more draws.
  for (int attempt = 0; attempt < kRoamTries; ++attempt) {
    const CCPoint p = runFreeTarget();
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    TKTile* tile = tiles->getTile(x, y, 1);
    if (tile == nullptr) continue;
    if (tile->getisWalkable() || tile->getOwner() == nullptr) {
      walkToGrid(x, y);
      return;
    }
    TKRect own;
    getIsoRect(own);
    for (int r : kRings) {
      TKTile* around = getPositionAround(own.x, own.y, own.width, own.height, r, false);
      if (around != nullptr) {
        walkToGrid(around->getmapgridX(), around->getmapgridY());
        return;
      }
    }
    break;
  }
  // No target was reachable, so the pet idles and tries again when the pause ends.
  wasIdle = true;
  playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
}

// Each axis moves up to kRoamReach cells with a random sign. For a pet at (40,80) with draws 0.5,
// 0.7, 0.2, 0.3 the target is (47.5, 77), which runFree truncates to cell (47, 77).
CCPoint TKIsoPet::runFreeTarget() {
  const float u1 = nextDraw();
  const float u2 = nextDraw();
  const float u3 = nextDraw();
  const float u4 = nextDraw();
  const float s1 = u2 > 0.5f ? 1.0f : -1.0f;
  const float s2 = u4 > 0.5f ? 1.0f : -1.0f;
  const float gx = m_model != nullptr ? static_cast<float>(m_model->isoX) : 0.0f;
  const float gy = m_model != nullptr ? static_cast<float>(m_model->isoY) : 0.0f;
  return CCPoint(gx + kRoamReach * u1 * s1, gy + kRoamReach * u3 * s2);
}

// Collects the walkable layer-1 tiles on ring r around the w x h footprint and returns one of them
// at random, or null. The near row and column are scanned first; the far row and column only when
// farSidesFirst is false or nothing was found. A row or column outside the map limits is skipped
// whole.
TKTile* TKIsoPet::getPositionAround(int x, int y, int w, int h, int r, bool farSidesFirst) {
  TKTileManager* tiles = TKTileManager::shared();
  CCArray* found = CCArray::create();
  auto take = [&](int tx, int ty) {
    TKTile* tile = tiles->getTile(tx, ty, 1);
    if (tile != nullptr && tile->getisWalkable()) found->addObject(tile);
  };
  auto rowInside = [](int row) { return row >= TKMap::MAPTILE_MIN_Y && row <= TKMap::MAPTILE_MAX_Y; };
  auto colInside = [](int col) { return col >= TKMap::MAPTILE_MIN_X && col <= TKMap::MAPTILE_MAX_X; };
  // The sides nearer the viewer first.
  const int nearRow = y + h + r - 1;
  if (rowInside(nearRow)) {
    for (int tx = x - r; tx <= x + w + r - 1; ++tx) take(tx, nearRow);
  }
  const int nearCol = x + w + r - 1;
  if (colInside(nearCol)) {
    for (int ty = y - r; ty <= y + h + r - 1; ++ty) take(nearCol, ty);
  }
  if (!farSidesFirst || found->count() == 0) {
    const int farRow = y - r;
    if (rowInside(farRow)) {
      for (int i = 0; i < w + 2 * r; ++i) take(x - r + i, farRow);
    }
    const int farCol = x - r;
    if (colInside(farCol)) {
      for (int i = 0; i < h + 2 * r; ++i) take(farCol, y - r + i);
    }
  }
  if (found->count() == 0) return nullptr;
  // draw x count truncates to an index below count; the modulo keeps it in range even when the
  // float product rounds up to count.
  const unsigned int pick =
      static_cast<unsigned int>(nextDraw() * static_cast<float>(found->count())) % found->count();
  return static_cast<TKTile*>(found->objectAtIndex(pick));
}

// Ends an idle pause by letting the current state decide what comes next.
void TKIsoPet::idleOver(CCObject* /*sender*/) { onEventHandler(); }

// -- walking --------------------------------------------------------------------

void TKIsoPet::setTargetPoint(int x, int y) {
  // The target point is owned here; it is freed before a new one is made.
  delete targetPoint;
  targetPoint = new GridPoint(x, y);
}

void TKIsoPet::clearTargetPoint() {
  delete targetPoint;
  targetPoint = nullptr;
}

// Already on the cell, the pet stops at once and notifies, which moves the state machine on
// without any walk.
void TKIsoPet::walkToGrid(int x, int y) {
  if (m_model == nullptr) return;
  if (m_model->isoX == x && m_model->isoY == y) {
    stop(true);
    return;
  }
  TKTile* here = TKTileManager::shared()->getTile(m_model->isoX, m_model->isoY, 1);
  // Standing on a cell that is not walkable, the pet tweens straight to the target with no path
  // search.
  if (here == nullptr || !here->getisWalkable()) {
    travelToGrid(x, y);
    return;
  }
  CC_SAFE_RELEASE_NULL(path);
  CCArray* found = astar != nullptr ? astar->findPath(m_model->isoX, m_model->isoY, x, y) : nullptr;
  // The search's array is reused by the next search: keep a copy.
  path = CCArray::create();
  path->retain();
  // Starts at 1 because the first step of the search result is skipped; each copy is released
  // after adding, so the array alone owns it.
  for (unsigned int i = 1; found != nullptr && i < found->count(); ++i) {
    auto* step = static_cast<TKAstarItem*>(found->objectAtIndex(i));
    auto* copy = new TKAstarItem();
    copy->x = step->x;
    copy->y = step->y;
    path->addObject(copy);
    copy->release();
  }
  // An empty path while free roaming with no target makes the pet idle instead of stopping, so it
  // will not retry the same unreachable cell straight away.
  if (path->count() == 0 && targetPoint == nullptr && state == RUNFREE) {
    CC_SAFE_RELEASE_NULL(path);
    runFree(5);
    return;
  }
  calculateNextMovement();
}

// Called after each step's tween. It pops the next path step; once the path is empty it either
// stops (no target) or checks the target.
void TKIsoPet::calculateNextMovement() {
  if (path != nullptr && path->count() > 0) {
    auto* step = static_cast<TKAstarItem*>(path->objectAtIndex(0));
    const int x = step->x;
    const int y = step->y;
    path->removeObjectAtIndex(0);
    travelToGrid(x, y);
    return;
  }
  if (targetPoint == nullptr) {
    stop(true);
    return;
  }
  const GridPoint here = TKMap::openGlToGrid(getPosition());
  // Arrival at a target lowers PetManger's running-home count. For example, with three pets sent
  // home the third arrival brings it to 0, it is set to -1 so the door check runs only once, and
  // the door notification is posted if its flag is 1.
  if (here == *targetPoint) {
    PetManger* manager = PetManger::shared();
    manager->setRunningHomeCount(manager->getRunningHomeCount() - 1);
    if (manager->getRunningHomeCount() == 0) {
      manager->setRunningHomeCount(-1);
      const char* key = visiting() ? "ANIMALDOOR_STATE_FRIEND" : "ANIMALDOOR_STATE";
      if (TKStaticData::shared()->getInt(key, 0) == 1) {
        NotifyUtil::shared()->postNotification("ANIMALDOORSKIN");
      }
    }
    stop(true);
    // A target the arrival handling has set goes too.
    clearTargetPoint();
    return;
  }
  // The path ran out short of the target, so the pet tweens straight to it.
  travelToGrid(targetPoint->x, targetPoint->y);
}

void TKIsoPet::nextMovement() { calculateNextMovement(); }

// The model is given the destination cell before the tween starts, so during a step it reports
// where the pet is going; the previous cell is kept for choosing the facing.
void TKIsoPet::travelToGrid(int x, int y) {
  if (m_model == nullptr) return;
  prevGridX = m_model->isoX;
  prevGridY = m_model->isoY;
  updateDirection(x, y);
  m_model->isoX = x;
  m_model->isoY = y;
  tweenToGrid(x, y);
}

// The duration is distance over speed, with speed taken as at least 1; 100 units at speed 50 take
// 2 seconds. A step of no length goes on to the next movement at once.
void TKIsoPet::tweenToGrid(int x, int y) {
  const CCPoint p = TKMap::gridToOpengl(x, y);
  const CCPoint at = getPosition();
  const float d = std::sqrt((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y));
  const float t = d / static_cast<float>(std::max(1, speed));
  if (t < 0.000001f) {
    calculateNextMovement();
    return;
  }
  runAction(CCSequence::create(CCMoveTo::create(t, p),
                               CCCallFunc::create(this, callfunc_selector(TKIsoPet::nextMovement)),
                               nullptr));
}

// Compares squared deltas. Equal sizes give N, S, E or W by the signs; a larger dy gives NE or SW,
// a larger dx gives NW or SE. For example dx=1, dy=-3 gives NE, and dx=-2, dy=-2 gives N. No
// movement gives an empty string.
std::string TKIsoPet::directionOf(int dx, int dy) {
  if (dx == 0 && dy == 0) return "";
  const int ax = dx * dx;
  const int ay = dy * dy;
  if (ax == ay) {
    if (dx < 0 && dy < 0) return "N";
    if (dx > 0 && dy > 0) return "S";
    if (dx > 0 && dy < 0) return "E";
    return "W";
  }
  if (ay > ax) return dy < 0 ? "NE" : "SW";
  return dx < 0 ? "NW" : "SE";
}

// Relies on prevGridX/prevGridY set by travelToGrid just before this call.
void TKIsoPet::updateDirection(int x, int y) {
  const std::string dir = directionOf(x - prevGridX, y - prevGridY);
  if (!dir.empty()) setDirection(dir);
}

void TKIsoPet::updateSwimDirection(int toX, int toY, int fromX, int fromY) {
  const std::string dir = directionOf(toX - fromX, toY - fromY);
  if (!dir.empty()) setDirection(dir);
}

// The skin has a single drawn side: the listed directions need a negative scaleX. The sign is
// flipped only when it is wrong, and its size is kept.
void TKIsoPet::setDirection(const std::string& dir) {
  if (skinNode == nullptr) return;
  const bool mirrored = dir == "S" || dir == "W" || dir == "NW" || dir == "SW";
  const float sx = skinNode->getScaleX();
  if ((mirrored && sx > 0) || (!mirrored && sx < 0)) skinNode->setScaleX(-sx);
}

// Stops tweens, drops the path and target, snaps the model cell to the drawn position and claims
// tiles there; notify hands over to onEventHandler.
void TKIsoPet::stop(bool notify) {
  stopAllActions();
  CC_SAFE_RELEASE_NULL(path);
  clearTargetPoint();
  if (m_model != nullptr) {
    const GridPoint cell = TKMap::openGlToGrid(getPosition());
    m_model->isoX = cell.x;
    m_model->isoY = cell.y;
    initTiles();
  }
  if (notify) onEventHandler();
}

void TKIsoPet::onEventHandler() {
  // After a walk or an idle pause, the pet's state decides the next action.
  if (state == WAITCLICK || state == MOVING_STATE) {
    runFree(5);
  } else if (state == RUNMATE) {
    // The pet has reached its mate: it stays in MATEING and PetManger's completion callback runs.
    state = MATEING;
    PetManger::shared()->runCompleteCallBack();
  } else if (state == RUNFREE) {
    runFree(-1);
  } else if (state == RUNHOUSE || state == RUNOUT) {
    // Arrival at the house or outside: back to roaming, starting with an idle pause.
    state = RUNFREE;
    runFree(5);
  } else if (state == RUNEAT) {
    // Eating loops with sleep as its callback; the skin is forced to scale -1 and the reserved
    // bowl is hidden while the pet eats.
    playAction(kActEat, true, callfuncO_selector(TKIsoPet::sleep));
    if (skinNode != nullptr) skinNode->setScaleX(-1.0f);
    if (eatHouse != nullptr) eatHouse->changeBowState(eatBowl, TKIsoPetHouse::kBowlHidden);
  } else if (state == GOHOME) {
    // Reaching the farm exit removes the pet through PetManger.
    PetManger::shared()->deletanimal(this);
  } else if (state == RUNTOPLAY || state == RUNTOBOAT) {
    removeActionTip();
    TKIsoEntity* place = nullptr;
    bool busy = false;
    if (state == RUNTOPLAY) {
      TKIsoDecoration* dec = getInteractionBuilding();
      place = dec;
      busy = dec != nullptr && dec->getIsDoingInteraction();
    } else {
      TKIsoExpandArch* boat = getBoatIsoBuilding();
      place = boat;
    }
    // A play decoration already busy, or a place that is not found, sends the pet back to roaming;
    // the boat case has no busy check.
    if (place != nullptr && !busy) {
      if (state == RUNTOPLAY) {
        startInteractionJump();
      } else {
        startJumpToBoat();
      }
    } else {
      state = RUNFREE;
      runFree(-1);
    }
  } else if (state == RUNTOSWIM) {
    removeActionTip();
    TKGameSession* s = session();
    const bool guide = s != nullptr && s->useGuide1 != 0;
    // Swimming needs a pool, fewer than kMaxSwimmers swimmers and no active guide.
    if (getPoolBuilding() != nullptr && PetManger::shared()->getSwimCount() < kMaxSwimmers &&
        !guide) {
      startSwim();
    } else {
      const bool hadPool = getPoolBuilding() != nullptr;
      state = RUNFREE;
      runFree(-1);
      // The full-pool text shows only when a pool exists and no guide is running, so a missing
      // pool stays silent.
      if (hadPool && !guide) {
        TKShowScrollingText::create(
            TKLocalization::sharedLocalization()->getRawText("Animal_house_swiming"),
            CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
      }
    }
  }
}

void TKIsoPet::runToHouse(int x, int y) {
  // Only a free-roaming pet answers; any other state ignores the call.
  if (state != RUNFREE) return;
  stop(false);
  playAction(kActRun, true, nullptr);
  speed = kRunSpeed;
  state = RUNHOUSE;
  int hx = 0, hy = 0, w = 1, h = 1;
  houseFootprint(hx, hy, w, h);
  // Uses the house's size with the given cell as the corner, and runs to a ring-1 tile around it,
  // or to the cell itself when none is walkable.
  TKTile* tile = getPositionAround(x, y, w, h, 1, false);
  const GridPoint target =
      tile != nullptr ? GridPoint(tile->getmapgridX(), tile->getmapgridY()) : GridPoint(x, y);
  setTargetPoint(target.x, target.y);
  walkToGrid(target.x, target.y);
}

void TKIsoPet::runToPlay(const std::string& /*decId*/, int /*decDataId*/) {}
void TKIsoPet::runToBoatPlay(const std::string& /*decId*/, int /*decDataId*/) {}
void TKIsoPet::runToSwim() {}

void TKIsoPet::endMate() {
  // A pet that stays roams again; a leaving pet runs to kFarmExit, and its arrival reaches the
  // GOHOME branch of onEventHandler, which removes it.
  if (!leavesFarm) {
    state = RUNFREE;
    runFree(-1);
    return;
  }
  state = GOHOME;
  stop(false);
  playAction(kActRun, true, nullptr);
  speed = kRunSpeed;
  setTargetPoint(kFarmExit.x, kFarmExit.y);
  walkToGrid(kFarmExit.x, kFarmExit.y);
}

void TKIsoPet::toResetAction() {
  // Makes the same choice initData does: sleep if harvestable at home, otherwise roam.
  stop(false);
  TKPet* pet = getanimalItem();
  if (!visiting() && pet != nullptr && pet->isHarvestable()) {
    sleep(nullptr);
  } else {
    runFree(-1);
  }
}

bool TKIsoPet::isOutAnimalRail() {
  if (m_model == nullptr) return false;
  // True when the pet's cell has y below 69 or x outside 10 to 55.
  return m_model->isoY < 69 || m_model->isoX < 10 || m_model->isoX > 55;
}

// -- eating ---------------------------------------------------------------------

bool TKIsoPet::runToEat(TKIsoPetHouse* house, int bowl) {
  // Refused while going to eat, in rut, playing or without a house; on refusal the bowl is left
  // unchanged.
  if (state == RUNEAT || state == INRUT || isPlayingState(state) || house == nullptr) {
    return false;
  }
  stop(false);
  // The bowl is marked reserved before the walk, so it is not offered again while the pet is on
  // its way.
  house->changeBowState(bowl, TKIsoPetHouse::kBowlReserved);
  CCPoint p = house->getBowPoint(bowl);
  // Bowl points of other house kinds are converted into the building layer's space (or the
  // parent's); a TKIsoNewAnimalHouse point is used as it is.
  if (dynamic_cast<TKIsoNewAnimalHouse*>(house) == nullptr) {
    TKGameIsoStageLayer* st = stage();
    CCNode* space = st != nullptr ? static_cast<CCNode*>(st->getBuildingLayer()) : getParent();
    if (space != nullptr) p = space->convertToNodeSpace(p);
  }
  GridPoint g = TKMap::openGlToGrid(p);
  eatHouse = house;
  eatBowl = bowl;
  speed = kRunSpeed;
  playAction(kActRun, true, nullptr);
  state = RUNEAT;
  const int minX = TKMap::MAPTILE_AVAILABLE_MIN_X;
  const int minY = TKMap::MAPTILE_AVAILABLE_MIN_Y;
  const int maxX = TKMap::MAPTILE_MAX_X - 1;
  const int maxY = TKMap::MAPTILE_MAX_Y - 1;
  // Clamps to the usable map area, one short of each maximum.
  g.x = std::max(minX, std::min(maxX, g.x));
  g.y = std::max(minY, std::min(maxY, g.y));
  TKPet* pet = getanimalItem();
  TKTile* tile = TKTileManager::shared()->getTile(g.x, g.y, 1);
  TKIsoEntity* owner = tile != nullptr ? tile->getOwner() : nullptr;
  // A target on the pet's own house steps one cell diagonally off it.
  if (owner != nullptr && pet != nullptr && pet->petHouse != nullptr &&
      owner->getModel() == pet->petHouse) {
    g.x += 1;
    g.y += 1;
  }
  // Setting the target makes arrival reach the RUNEAT branch even when the path ends early.
  setTargetPoint(g.x, g.y);
  walkToGrid(g.x, g.y);
  return true;
}

void TKIsoPet::sleep(CCObject* /*sender*/) {
  // Also called from initData and toResetAction with no house set; then only the sleep, eating and
  // state change happen.
  if (eatHouse != nullptr) eatHouse->changeBowState(eatBowl, TKIsoPetHouse::kBowlEaten);
  playAction(kActSleep, true, nullptr);
  if (TKPet* pet = getanimalItem()) pet->eatFood();
  state = READYHARVEST;
}

void TKIsoPet::undoEat(TKIsoPetHouse* house, int bowl, int feedTime, bool hadProduct) {
  // Acts only on the meal this pet is having now, so a stale undo for another bowl does nothing.
  if (house == nullptr || eatHouse != house || eatBowl != bowl) return;
  TKPet* pet = getanimalItem();
  // Still going to eat or eating: only the bowl is refilled. Already asleep: the bowl count, feed
  // time and product flag are put back too. In any other state nothing changes.
  if (state == RUNEAT) {
    // On its way or eating: the bowl shows its food again.
    house->changeBowState(bowl, TKIsoPetHouse::kBowlFilled);
  } else if (state == READYHARVEST) {
    // Eaten up: the bowl is filled again and the product goes.
    house->changeBowState(bowl, TKIsoPetHouse::kBowlFilled);
    if (TKPetBuilding* model = dynamic_cast<TKPetBuilding*>(house->getModel())) {
      model->bowlCount += 1;
    }
    if (pet != nullptr) {
      pet->feedTime = feedTime;
      pet->hasProduct = hadProduct;
    }
  } else {
    return;
  }
  // The meal is dropped and the pet roams again.
  eatHouse = nullptr;
  stop(false);
  state = RUNFREE;
  runFree(-1);
}

// -- the product ----------------------------------------------------------------

bool TKIsoPet::canHarvest() { return state == READYHARVEST; }

// Ignored when visiting. A ready pet is collected and starts roaming; a roaming pet is startled
// into a run. showHarvest must run before doHarvestCommand, which needs the record it leaves.
void TKIsoPet::onClick() {
  if (visiting()) return;
  if (state == READYHARVEST) {
    showHarvest();
    doHarvestCommand();
    runFree(-1);
  } else if (state == RUNFREE) {
    stop(false);
    runFree(3);
  }
}

void TKIsoPet::showHarvest() {
  // The state leaves READYHARVEST first, so a second tap cannot start another collection, even
  // when no pet is bound.
  state = RUNFREE;
  TKPet* pet = getanimalItem();
  if (pet == nullptr) return;
  // What the collection changes, so that a refusal takes exactly it back.
  PetHarvest* record = PetHarvest::create();
  record->exp = pet->animalRow != nullptr ? std::max(0, pet->animalRow->output_exp) : 0;
  record->hadProduct = pet->hasProduct;
  record->feedTime = pet->feedTime;
  record->collectTime = pet->collectTime;
  record->updateTime = pet->updateTime;
  // This reference is held as pendingHarvest until doHarvestCommand hands it to the undo.
  record->retain();
  CC_SAFE_RELEASE(pendingHarvest);
  pendingHarvest = record;
  // The pet's values are captured above before harvest() changes them.
  pet->harvest();
  // With no experience or no parent, no icon flies and only the model changes.
  if (record->exp <= 0 || getParent() == nullptr) return;
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::create(std::to_string(record->exp)), "exp");
  record->retain();  // handed to landHarvestExp
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoPet::landHarvestExp), record), true,
      CCPoint(0, 0));
}

// Credits the experience unless the server has already refused; otherwise it removes the icon.
// Either way it releases the reference showHarvest took for this call. If the credit comes first,
// the refusal handler subtracts it again.
void TKIsoPet::landHarvestExp(CCNode* icon, void* data) {
  auto* record = static_cast<PetHarvest*>(data);
  if (record == nullptr) return;
  if (!record->refused && player() != nullptr) {
    record->expCredited = true;
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(CCString::create(std::to_string(record->exp)), "exp");
    reward->retain();  // handed to addValueForPlayer
    addValueForPlayer(icon, reward);
  } else if (icon != nullptr) {
    icon->removeFromParentAndCleanup(true);
  }
  record->release();
}

void TKIsoPet::doHarvestCommand() {
  TKPet* pet = getanimalItem();
  auto* record = dynamic_cast<PetHarvest*>(pendingHarvest);
  // Without a record from showHarvest, no command is sent.
  if (pet == nullptr || record == nullptr) return;
  pendingHarvest = nullptr;  // the undo takes this reference over
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PetHarvest");
  CCDictionary* entry = CCDictionary::create();
  entry->setObject(engine2d::CCInteger::create(pet->petHouse != nullptr ? pet->petHouse->dataId : 0),
                   "dataid");
  entry->setObject(engine2d::CCInteger::create(pet->dataId), "pet_index");
  command->add("harvest_pets", CCArray::create(entry, nullptr));
  // The undo keeps the pet and the record alive until the reply or refusal; the release drops the
  // pendingHarvest reference it takes over.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(record);
  record->release();
  undo->onReply = [this](TKNetResult* result) { harvestCallBack(result); };
  // Marks the record so a later landHarvestExp does not credit, and takes back experience already
  // credited.
  undo->onRefused = [this, record](TKNetResult*) {
    record->refused = true;
    if (record->expCredited && player() != nullptr) {
      player()->updatePlayerData("exp", -record->exp);
      record->expCredited = false;
    }
    TKPet* p = getanimalItem();
    // A pet no longer on stage gets only the experience undone.
    if (p == nullptr || getParent() == nullptr) return;
    // The product is still there: the pet sleeps with it again.
    p->feedTime = record->feedTime;
    p->collectTime = record->collectTime;
    p->updateTime = record->updateTime;
    p->hasProduct = record->hadProduct;
    stop(false);
    playAction(kActSleep, true, nullptr);
    state = READYHARVEST;
  };
  undo->attachTo(command);
  command->doSend();
}

// Turns rand_reward entries into collect dictionaries: item_id "42" with num "2" gives
// packageReward {"42": "2"}, and the coin item with num "5" gives coin "5". Entries without both
// strings, or with non-positive numbers, are skipped.
CCArray* TKIsoPet::harvestRewards(CCDictionary* data) {
  CCArray* out = CCArray::create();
  CCArray* rewards = elementsOf(data != nullptr ? data->objectForKey("rand_reward") : nullptr);
  for (unsigned int i = 0; i < rewards->count(); ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(rewards->objectAtIndex(i));
    std::string id;
    std::string num;
    if (!textOf(entry, "item_id", id) || !textOf(entry, "num", num)) continue;
    const int itemId = CommUtil::toInt(id);
    const int count = CommUtil::toInt(num);
    if (itemId <= 0 || count <= 0) continue;
    CCDictionary* reward = CCDictionary::create();
    if (itemId == kCoinItemId) {
      reward->setObject(CCString::create(std::to_string(count)), "coin");
    } else {
      CCDictionary* items = CCDictionary::create();
      items->setObject(CCString::create(std::to_string(count)), std::to_string(itemId));
      reward->setObject(items, "packageReward");
    }
    out->addObject(reward);
  }
  return out;
}

// Looks for the harvest_result entry of this house and pet whose pet_status is not "false", and
// reads the third ':'-separated field; "x:y:1234" gives 1234. If several entries match, the last
// one wins. Returns whether any matched.
bool TKIsoPet::harvestUpdateTime(CCDictionary* data, int houseId, int petIndex, int& time) {
  bool found = false;
  CCArray* results = elementsOf(data != nullptr ? data->objectForKey("harvest_result") : nullptr);
  for (unsigned int i = 0; i < results->count(); ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(results->objectAtIndex(i));
    std::string dataid;
    std::string index;
    std::string status;
    if (!textOf(entry, "dataid", dataid) || !textOf(entry, "pet_index", index) ||
        !textOf(entry, "pet_status", status)) {
      continue;
    }
    if (CommUtil::toInt(dataid) != houseId || CommUtil::toInt(index) != petIndex ||
        status == "false") {
      continue;
    }
    std::vector<std::string> parts;
    CommUtil::splitStr(status, ":", parts);
    if (parts.size() < 3) continue;
    time = CommUtil::toInt(parts[2]);
    found = true;
  }
  return found;
}

void TKIsoPet::harvestCallBack(CCObject* response) {
  auto* result = dynamic_cast<TKNetResult*>(response);
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  // Uses the nested "data" dictionary when there is one, otherwise the reply data itself.
  if (d != nullptr) {
    if (auto* inner = dynamic_cast<CCDictionary*>(d->objectForKey("data"))) d = inner;
  }
  if (d == nullptr) return;
  CCArray* rewards = harvestRewards(d);
  // Rewards are flown only while the pet is still on stage; each one is retained for
  // addValueForPlayer to take over.
  for (unsigned int i = 0; i < rewards->count() && getParent() != nullptr; ++i) {
    CCObject* reward = rewards->objectAtIndex(i);
    reward->retain();  // handed to addValueForPlayer
    BuildingUtil::buildingCollect(
        this, static_cast<CCDictionary*>(reward),
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
        true, CCPoint(0, 0));
  }
  TKPet* pet = getanimalItem();
  if (pet == nullptr) return;
  int time = 0;
  // The pet's update time is set only when the reply has a matching result entry.
  if (harvestUpdateTime(d, pet->petHouse != nullptr ? pet->petHouse->dataId : 0, pet->dataId,
                        time)) {
    pet->setupdatetime(time);
  }
}

// -- places of play -------------------------------------------------------------

namespace {

// The stage's entity of class T with the play's item id and data id: the one
// the player is moving first, then the placed ones.
template <class T, class DataId>
T* playEntity(TKGameIsoStageLayer* st, const std::string& itemId, DataId dataId) {
  // The entity the player is moving is checked first; item ids are compared as decimal strings.
  if (st == nullptr) return nullptr;
  TKIsoEntity* moving = st->getMovingEntity();
  if (moving != nullptr && moving->getModel() != nullptr &&
      std::to_string(moving->getModel()->itemId) == itemId &&
      moving->getModel()->dataId == dataId) {
    return dynamic_cast<T*>(moving);
  }
  CCArray* found = st->getEntitiesByItemId(itemId);
  for (unsigned int i = 0; found != nullptr && i < found->count(); ++i) {
    auto* entity = dynamic_cast<T*>(found->objectAtIndex(i));
    if (entity != nullptr && entity->getModel() != nullptr &&
        entity->getModel()->dataId == dataId) {
      return entity;
    }
  }
  return nullptr;
}

}  // namespace

TKIsoDecoration* TKIsoPet::getInteractionBuilding() {
  // The play decoration and the boat are both looked up by the same interaction ids; only the
  // class asked for differs.
  return playEntity<TKIsoDecoration>(stage(), interactionDecId, interactionDecDataId);
}

TKIsoExpandArch* TKIsoPet::getBoatIsoBuilding() {
  return playEntity<TKIsoExpandArch>(stage(), interactionDecId, interactionDecDataId);
}

TKIsoUnmoveable2* TKIsoPet::getPoolBuilding() {
  // The first entity with the pool item id is used, or null when there is none.
  TKGameIsoStageLayer* st = stage();
  CCArray* found = st != nullptr ? st->getEntitiesByItemId(kPoolItemId) : nullptr;
  if (found == nullptr || found->count() == 0) return nullptr;
  return dynamic_cast<TKIsoUnmoveable2*>(found->objectAtIndex(0));
}

// -- tiles, taps and culling ----------------------------------------------------

void TKIsoPet::getIsoRect(TKRect& rect) {
  // The model's cell, with width and height from the animal row, each at least 1.
  TKPet* pet = getanimalItem();
  rect.x = m_model != nullptr ? m_model->isoX : 0;
  rect.y = m_model != nullptr ? m_model->isoY : 0;
  rect.width = pet != nullptr && pet->animalRow != nullptr ? std::max(1, pet->animalRow->gridWidth) : 1;
  rect.height =
      pet != nullptr && pet->animalRow != nullptr ? std::max(1, pet->animalRow->gridHeight) : 1;
}

// Registers the pet on each layer-1 tile of its rectangle and records those tiles so clearTiles
// can remove it again.
void TKIsoPet::setMapTileOwnership() {
  if (m_model == nullptr) return;
  TKRect r;
  getIsoRect(r);
  TKTileManager* manager = TKTileManager::shared();
  for (int x = r.x; x < r.x + r.width; ++x) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      TKTile* tile = manager->getTile(x, y, 1);
      if (tile == nullptr) continue;
      tile->addPet(this);
      tiles.push_back(tile);
    }
  }
}

void TKIsoPet::clearTiles() {
  // Removes the pet only from the tiles it recorded, then forgets them.
  for (TKTile* tile : tiles) tile->deletePet(this);
  tiles.clear();
}

bool TKIsoPet::checkOver(int gx, int gy) {
  if (skinNode == nullptr) return false;
  const float w = skinNode->getWidth();
  const float h = skinNode->getHeight();
  const CCPoint at = getPosition();
  // Tap box around the drawn skin, widened by 10 on each side, starting 32 below the node and 10
  // taller than the skin; the grid cell is tested by its screen point.
  const CCRect box(at.x - w / 2 - 10, at.y - 32, w + 20, h + 10);
  return box.containsPoint(TKMap::gridToOpengl(gx, gy));
}

bool TKIsoPet::isInViewPort() {
  // Under a parent tagged 1500 the pet always counts as shown, and its visibility is left alone.
  if (getParent() != nullptr && getParent()->getTag() == 1500) return true;
  // Without a skin a 90x50 box is assumed; the display rectangle is updated on each check.
  const float w = skinNode != nullptr ? skinNode->getWidth() : 90.0f;
  const float h = skinNode != nullptr ? skinNode->getHeight() : 50.0f;
  const CCPoint at = getPosition();
  setDisplayContentRect(CCRect(at.x - w / 2, at.y - 32, w, h));
  TKGameIsoStageLayer* st = stage();
  // Without a stage the pet counts as shown; the result also sets the node's visibility.
  const bool shown = st == nullptr || getBoundBox().intersectsRect(st->getViewPort());
  setVisible(shown);
  return shown;
}

}  // namespace TillKeep
