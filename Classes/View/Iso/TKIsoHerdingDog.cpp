/*
 * Drives a roaming herding dog on the farm map. initData reads two "a_b" ranges from the dog's
 * animal row: the walk/run thresholds and the distance limits. runFree picks walk, run or rest,
 * sets the speed, then draws target cells from runFreeTarget until one has a tile within the
 * distance limit of centre(). Idling, sleeping and tapping all lead back into runFree. Every
 * random draw goes through one replaceable source that setRandomSource can swap, so a test can
 * feed fixed numbers.
 */
#include "View/Iso/TKIsoHerdingDog.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "Controller/TKGuardController.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/dogGuard/TKGuardLayer.h"

namespace TillKeep {

using engine2d::CCObject;
using engine2d::CCPoint;

namespace {

const int kActWalk = 1;
const int kActRun = 3;
const int kActIdle = 5;
const int kTargetTries = 30;
const int kRedraws = 10;

// A function-local static, so the source exists before any draw and is shared by all dogs.
std::function<int()>& randomSource() {
  static std::function<int()> source = [] { return std::rand(); };
  return source;
}

// A draw in [0, 1), single precision.
float unitDraw() {
  // The mask keeps the value non-negative before it is scaled by 2^-31, whatever sign the source
  // returns.
  return static_cast<float>(randomSource()() & 0x7fffffff) * (1.0f / 2147483648.0f);
}

// "a_b" as two whole numbers; false unless both are there.
bool pairOf(const std::string& text, int& a, int& b) {
  // Example: "3_10" gives a = 3 and b = 10. "_5", "3_" and "35" fail the checks on this line and
  // the next.
  const size_t bar = text.find('_');
  if (bar == std::string::npos || bar == 0 || bar + 1 >= text.size()) return false;
  char* end = nullptr;
  const long first = std::strtol(text.c_str(), &end, 10);
  // The first number must end exactly at the bar, so "3x_10" is rejected.
  if (end != text.c_str() + bar) return false;
  const char* rest = text.c_str() + bar + 1;
  const long second = std::strtol(rest, &end, 10);
  // The second number must run to the end of the text and hold at least one digit.
  if (*end != '\0' || end == rest) return false;
  a = static_cast<int>(first);
  b = static_cast<int>(second);
  return true;
}

}  // namespace

void TKIsoHerdingDog::setRandomSource(std::function<int()> source) {
  // An empty function would throw when called, so null falls back to rand().
  if (source) {
    randomSource() = std::move(source);
  } else {
    randomSource() = [] { return std::rand(); };
  }
}

TKIsoHerdingDog* TKIsoHerdingDog::create() {
  auto* view = new TKIsoHerdingDog();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoHerdingDog");
  return view;
}

bool TKIsoHerdingDog::init() {
  if (!TKIsoPet::init()) return false;
  dogSelected = false;
  return true;
}

void TKIsoHerdingDog::initData(TKEntity* model) {
  // The base binding runs first; the row ranges then overwrite the defaults. If the model or its
  // row is missing, the defaults of 0..10 for distance and 0/0 for rate stay.
  TKIsoPet::initData(model);
  TKPet* dog = getanimalItem();
  const TKAnimalDefault* row = dog != nullptr ? dog->animalRow : nullptr;
  if (row == nullptr) return;
  int a = 0;
  int b = 0;
  // A row without both numbers keeps the ranges as they are.
  if (pairOf(row->moveDis_max, a, b)) {
    moveDisMin = a;
    moveDisMax = b;
  } else {
    engine2d::CCLog("herding dog: moveDis_max \"%s\" is not two numbers", row->moveDis_max.c_str());
  }
  if (pairOf(row->moveRate, a, b)) {
    moveRateLow = a;
    moveRateHigh = b;
  } else {
    engine2d::CCLog("herding dog: moveRate \"%s\" is not two numbers", row->moveRate.c_str());
  }
}

void TKIsoHerdingDog::constructor() {
  if (m_model == nullptr) return;
  // Both the model cell and the on-screen position are set, so the two start in agreement.
  m_model->isoX = kHomeX;
  m_model->isoY = kHomeY;
  setPosition(TKMap::gridToOpengl(kHomeX, kHomeY));
}

// Passing -1 makes runFree choose the next move itself.
void TKIsoHerdingDog::sleep(CCObject*) { runFree(-1); }

int TKIsoHerdingDog::getLeftTime() {
  TKPet* dog = getanimalItem();
  return dog != nullptr ? dog->getRemainHarvestTime() : 0;
}

int TKIsoHerdingDog::getTotalTime() {
  TKPet* dog = getanimalItem();
  return dog != nullptr && dog->animalRow != nullptr ? TKModelRows::growSecondOf(dog->animalRow)
                                                     : 0;
}

void TKIsoHerdingDog::onClick() {
  // Every tap restarts the roaming choice, whether or not the guard popup follows.
  runFree(-1);
  if (TKGuardController::shared()->getOpenGuard()) {
    TKPopupManager::shared()->showPopup(TKGuardLayer::shared(), true, nullptr, nullptr, true);
  }
}

void TKIsoHerdingDog::centre(int& x, int& y) {
  TKPet* dog = getanimalItem();
  if (dog != nullptr && dog->petHouse != nullptr) {
    x = dog->petHouse->isoX;
    y = dog->petHouse->isoY;
  } else {
    x = kHomeX;
    y = kHomeY;
  }
}

CCPoint TKIsoHerdingDog::runFreeTarget() {
  TKPet* dog = getanimalItem();
  const float d = dog != nullptr && dog->animalRow != nullptr
                      ? static_cast<float>(dog->animalRow->moveDis_single)
                      : 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  for (int draw = 0; draw < kRedraws; ++draw) {
    const float u1 = unitDraw();
    const float u2 = unitDraw();
    // u is in [0, 1), so x lies in (34 - d, 34] and y in (42 - d, 42]. With d = 6, x never falls
    // below 28 and no redraw happens. With d = 12, a point such as (25, 31) is drawn again.
    x = 34.0f - d * u1;
    y = 42.0f - d * u2;
    // After ten draws the last point is kept, even if it is still in that corner.
    if (!(x < 28.0f && y < 32.0f)) break;
  }
  return CCPoint(x, y);
}

void TKIsoHerdingDog::runFree(int mode) {
  if (mode < 0) {
    // r is in [0, 10). With thresholds 3 and 7: r = 2.4 walks, r = 5 runs, and r = 8.1 rests, or
    // runs if the last move was a rest. With the thresholds at 0/0, almost every draw alternates
    // between resting and running.
    const float r = unitDraw() * 10.0f;
    if (r < moveRateLow) {
      mode = 1;
    } else if (r <= moveRateHigh) {
      mode = 3;
    } else {
      mode = wasIdle ? 3 : 5;
    }
  }
  // A mode other than 1, 3 or 5 keeps the current speed and animation and goes straight to
  // choosing a target.
  if (mode == 1) {
    speed = getanimalItem() != nullptr && getanimalItem()->animalRow != nullptr
                ? getanimalItem()->animalRow->walkSpeed
                : kWalkSpeed;
    playAction(kActWalk, true, nullptr);
  } else if (mode == 3) {
    speed = getanimalItem() != nullptr && getanimalItem()->animalRow != nullptr
                ? getanimalItem()->animalRow->runSpeed
                : kRunSpeed;
    playAction(kActRun, true, nullptr);
  } else if (mode == 5) {
    wasIdle = true;
    playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
    // Resting picks no target; idleOver ends the rest.
    return;
  }
  if (speed <= 0) speed = kWalkSpeed;  // a row without speeds
  wasIdle = false;
  int hx = 0;
  int hy = 0;
  centre(hx, hy);
  TKTileManager* tiles = TKTileManager::shared();
  TKTile* tile = nullptr;
  int tx = 0;
  int ty = 0;
  // Each try draws a target and a fresh limit. Example: distances 3..10 give a limit of 3 + (draw
  // % 7), so 3 to 9. If all 30 tries fail, the last tile drawn is used even when it is out of
  // range.
  for (int attempt = 0; attempt < kTargetTries; ++attempt) {
    const CCPoint p = runFreeTarget();
    tx = static_cast<int>(p.x);
    ty = static_cast<int>(p.y);
    tile = tiles->getTile(tx, ty, 1);
    const float dist = std::sqrt((p.x - hx) * (p.x - hx) + (p.y - hy) * (p.y - hy));
    // An empty or reversed range allows its lower end only.
    const int span = moveDisMax - moveDisMin;
    const int limit = moveDisMin + (span > 0 ? (randomSource()() & 0x7fffffff) % span : 0);
    if (tile != nullptr && dist <= limit) break;
  }
  if (tile != nullptr) {
    // The dog walks onto a cell that is walkable or has no owner. For a cell taken by a building,
    // it looks for a free cell around its own footprint instead.
    if (tile->getisWalkable() || tile->getOwner() == nullptr) {
      walkToGrid(tx, ty);
      return;
    }
    TKPet* dog = getanimalItem();
    const int single =
        dog != nullptr && dog->animalRow != nullptr ? dog->animalRow->moveDis_single : 0;
    TKRect own;
    getIsoRect(own);
    // Radii 1, 3, 5, ... up to the row's moveDis_single. If that is 0, no search is made and the
    // dog rests.
    for (int r = 1; r <= single; r += 2) {
      TKTile* around = getPositionAround(own.x, own.y, own.width, own.height, r, false);
      if (around != nullptr) {
        walkToGrid(around->getmapgridX(), around->getmapgridY());
        return;
      }
    }
  }
  wasIdle = true;
  playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
}

}  // namespace TillKeep
