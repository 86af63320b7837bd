#include "View/Iso/TKIsoNewAnimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKAnimalPropertyDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/TKRect.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCPoint;
using engine2d::CCString;

namespace {

// Skeleton actions of the walking animals.
const int kActWalk = 1;
const int kActRun = 3;
const int kActIdle = 5;
// Tap-menu tool kinds.
const int kCaressTool = 17;
const int kMateTool = 18;
const int kFeedTool = 20;
const int kYoungMateTool = 21;
const int kRoamTries = 30;
// Home runs look five rings around the house, at this speed.
const int kHomeRing = 5;
const int kHomeSpeed = 100;
// Where a hungry animal outside the rail looks for food.
const int kFeedingX = 38;
const int kFeedingY = 84;

bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

bool newbieGuideRuns() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr && s->useGuide1 != 0;
}

// A draw in [0, 1).
float draw01() { return static_cast<float>(std::rand() / 2147483648.0); }

// The two numbers of "a_b"; false unless both are whole numbers.
bool pairOf(const std::string& text, int& a, int& b) {
  const std::size_t cut = text.find('_');
  if (cut == std::string::npos) return false;
  const std::string first = text.substr(0, cut);
  const std::string second = text.substr(cut + 1);
  if (first.empty() || second.empty()) return false;
  a = CommUtil::toInt(first);
  b = CommUtil::toInt(second);
  return true;
}

std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : key;
}

}  // namespace

TKIsoNewAnimal* TKIsoNewAnimal::create() {
  auto* view = new TKIsoNewAnimal();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoNewAnimal");
  return view;
}

bool TKIsoNewAnimal::init() {
  if (!TKIsoPet::init()) return false;
  canMoveFlag = true;
  supportDoubleClick = true;
  isSelected = false;
  tipTick = std::rand() % 20;
  return true;
}

TKNewAnimal* TKIsoNewAnimal::getNewAnimal() { return dynamic_cast<TKNewAnimal*>(m_model); }

void TKIsoNewAnimal::initData(TKEntity* model) {
  // The paces come first: the base starts the animal roaming.
  auto* animal = dynamic_cast<TKNewAnimal*>(model);
  TKAnimalPropertyDefault* property = animal != nullptr ? animal->getAnimalProperty() : nullptr;
  if (property != nullptr) {
    int a = 0, b = 0;
    if (pairOf(property->moveDis_max, a, b)) {
      roamRadiusMin = a;
      roamRadiusMax = b;
    }
    if (pairOf(property->moveRate, a, b)) {
      walkRate = a;
      runRate = b;
    }
  }
  TKIsoPet::initData(model);
}

std::string TKIsoNewAnimal::getState() {
  TKNewAnimal* animal = getNewAnimal();
  return animal != nullptr && animal->isAdult() ? "Big_" : "Little_";
}

bool TKIsoNewAnimal::canMove() {
  if (newbieGuideRuns()) return false;
  return !(state == EAT || state == READYHARVEST || state == MATEING || isPlayingState(state));
}

int TKIsoNewAnimal::paceOf(float roll, int walk, int run, bool idleBefore) {
  if (roll < static_cast<float>(walk)) return 1;
  if (roll <= static_cast<float>(run)) return 3;
  return idleBefore ? 3 : 5;
}

int TKIsoNewAnimal::roamLimit(int roll, int radiusMin, int radiusMax) {
  // Equal (or reversed) radii leave nothing to draw from: the smaller one.
  const int span = radiusMax - radiusMin;
  if (span <= 0) return std::min(radiusMin, radiusMax);
  return (roll < 0 ? -roll : roll) % span + radiusMin;
}

void TKIsoNewAnimal::houseOf(int& x, int& y, int& w, int& h) { houseFootprint(x, y, w, h); }

void TKIsoNewAnimal::runFree(int mode) {
  if (mode < 0) {
    mode = isSelected ? 5 : paceOf(draw01() * 10.0f, walkRate, runRate, wasIdle);
  }
  TKAnimalPropertyDefault* property =
      getNewAnimal() != nullptr ? getNewAnimal()->getAnimalProperty() : nullptr;
  if (mode == 1) {
    if (property != nullptr && property->walkSpeed > 0) speed = property->walkSpeed;
    playAction(kActWalk, true, nullptr);
  } else if (mode == 3) {
    if (property != nullptr && property->runSpeed > 0) speed = property->runSpeed;
    playAction(kActRun, true, nullptr);
  } else if (mode == 5) {
    wasIdle = true;
    playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
    return;
  }
  wasIdle = false;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  TKTileManager* tiles = TKTileManager::shared();
  TKTile* tile = nullptr;
  for (int attempt = 0; attempt < kRoamTries; ++attempt) {
    const CCPoint p = runFreeTarget();
    tile = tiles->getTile(static_cast<int>(p.x), static_cast<int>(p.y), 1);
    const int limit = roamLimit(std::rand(), roamRadiusMin, roamRadiusMax);
    const float dx = p.x - static_cast<float>(hx);
    const float dy = p.y - static_cast<float>(hy);
    if (tile != nullptr && std::sqrt(dx * dx + dy * dy) <= static_cast<float>(limit)) break;
  }
  if (tile == nullptr) {
    wasIdle = true;
    playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
    return;
  }
  if (tile->getisWalkable() || tile->getOwner() == nullptr) {
    walkToGrid(tile->getmapgridX(), tile->getmapgridY());
    return;
  }
  TKRect own;
  getIsoRect(own);
  const int single = property != nullptr ? property->moveDis_single : 1;
  for (int ring = 1; ring == 1 || ring <= single; ring += 2) {
    TKTile* around = getPositionAround(own.x, own.y, own.width, own.height, ring, false);
    if (around != nullptr) {
      walkToGrid(around->getmapgridX(), around->getmapgridY());
      return;
    }
  }
  wasIdle = true;
  playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
}

CCPoint TKIsoNewAnimal::runFreeTarget() {
  TKNewAnimal* animal = getNewAnimal();
  float cx = m_model != nullptr ? static_cast<float>(m_model->isoX) : 0.0f;
  float cy = m_model != nullptr ? static_cast<float>(m_model->isoY) : 0.0f;
  if (animal != nullptr && animal->isFeedable() && isOutAnimalRail()) {
    cx = static_cast<float>(kFeedingX);
    cy = static_cast<float>(kFeedingY);
  }
  TKAnimalPropertyDefault* property = animal != nullptr ? animal->getAnimalProperty() : nullptr;
  const float reach = property != nullptr ? static_cast<float>(property->moveDis_single) : 1.0f;
  const float u1 = draw01();
  const float u2 = draw01();
  const float u3 = draw01();
  const float u4 = draw01();
  return CCPoint(cx + reach * u1 * (u2 > 0.5f ? 1.0f : -1.0f),
                 cy + reach * u3 * (u4 > 0.5f ? 1.0f : -1.0f));
}

void TKIsoNewAnimal::runToHouse(int x, int y) {
  if (state != RUNFREE) return;
  stop(false);
  playAction(kActRun, true, nullptr);
  speed = kHomeSpeed;
  state = RUNHOUSE;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  TKTile* tile = getPositionAround(x, y, hw, hh, kHomeRing, false);
  setTargetPoint(tile != nullptr ? tile->getmapgridX() : x, tile != nullptr ? tile->getmapgridY() : y);
  walkToGrid(targetPoint->x, targetPoint->y);
}

void TKIsoNewAnimal::setFixedPos() {
  if (m_model == nullptr) return;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  m_model->isoX = hx + hw + 6;
  m_model->isoY = hy - 1;
  setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  initTiles();
}

CCArray* TKIsoNewAnimal::currentActionTools() {
  CCArray* tools = CCArray::create();
  TKNewAnimal* animal = getNewAnimal();
  if (!visiting() && animal != nullptr && animal->animalRow != nullptr) {
    if (!animal->isFullCaress()) {
      tools->addObject(CCString::create("animalCaress"));
      tools->addObject(CCInteger::create(kCaressTool));
    } else {
      tools->addObject(CCString::create("animalMateing"));
      tools->addObject(CCInteger::create(animal->isAdult() ? kMateTool : kYoungMateTool));
    }
    if (animal->isFeedable()) {
      tools->addObject(CCString::create(std::to_string(animal->animalRow->input_id)));
      tools->addObject(CCInteger::create(kFeedTool));
    }
  }
  return CCArray::create(tools, CCArray::create(), nullptr);
}

CCArray* TKIsoNewAnimal::getStatusTips() {
  CCArray* tips = CCArray::create();
  TKNewAnimal* animal = getNewAnimal();
  if (visiting() || animal == nullptr || animal->animalRow == nullptr) return tips;
  tips->addObject(CCString::create(text(animal->animalRow->name.c_str())));
  if (animal->isHarvestable()) {
    tips->addObject(CCString::create(text("ready to collect")));
  } else if (animal->isFeedable()) {
    tips->addObject(CCString::create(text("hungry")));
  } else {
    const int left = animal->getRemainHarvestTime();
    tips->addObject(CCString::create(left > 0 ? std::to_string(left) : std::string()));
    tips->addObject(CCString::create(std::to_string(animal->getSpeedPoint())));
  }
  return tips;
}

int TKIsoNewAnimal::getLeftTime() {
  TKNewAnimal* animal = getNewAnimal();
  return animal != nullptr ? animal->getRemainHarvestTime() : 0;
}

int TKIsoNewAnimal::getTotalTime() {
  TKNewAnimal* animal = getNewAnimal();
  return animal != nullptr && animal->animalRow != nullptr
             ? TKModelRows::growSecondOf(animal->animalRow)
             : 0;
}

}  // namespace TillKeep
