// Play of a zoo animal: swimming in the zoo's pool, rocking on the boat and
// bouncing on an interactive decoration. The place sends the animal (the
// pool the least-swum one, the boat and a decoration a random one); the
// animal runs there with a bubble, the walking base's arrival handling starts
// the play, and at the end the animal jumps back onto a free cell and roams.

#include <cmath>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKUniformBezierBy.h"
#include "Model/TKNewAnimal.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKAnimalSwimmingNode.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKSplashWaterNode.h"

namespace TillKeep {

using engine2d::CCActionInterval;
using engine2d::CCArray;
using engine2d::CCBezierTo;
using engine2d::CCBool;
using engine2d::CCCallFunc;
using engine2d::CCCallFuncO;
using engine2d::CCInteger;
using engine2d::CCMoveBy;
using engine2d::CCMoveTo;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRotateTo;
using engine2d::CCSequence;
using engine2d::CCSpawn;
using engine2d::CCSprite;
using engine2d::ccBezierConfig;

namespace {

// Child tags under which the action bubble and the ripple node are found again for removal.
const int kTipTag = 999;
const int kSwimNodeTag = 666;
const int kActRun = 3;
const int kActIdle = 5;
const int kActSwimming = 13;
const int kActFloat = 14;
// Walking speed while running to a play place.
const int kPlaySpeed = 150;
// Where an animal lands from the boat when there is no boat.
const int kBoatEndX = 25;
const int kBoatEndY = 113;
// Draws a swim target may take before the animal floats instead.
const int kSwimTargetTries = 100;

// Every random draw here goes through the pet class's shared generator.
int rnd() { return TKIsoPet::nextRandom(); }

CCPoint stagePoint(int x, int y) { return TKMap::gridToOpengl(x, y); }
CCPoint stagePoint(const GridPoint& g) { return TKMap::gridToOpengl(g.x, g.y); }

// Builds the end point and two control points for the Bezier actions below.
ccBezierConfig bezier(const CCPoint& end, const CCPoint& c1, const CCPoint& c2) {
  ccBezierConfig config;
  config.endPosition = end;
  config.controlPoint_1 = c1;
  config.controlPoint_2 = c2;
  return config;
}

// A place's grid and footprint.
struct Place {
  int x = 0, y = 0, w = 1, h = 1;
};

// A missing row or a non-positive size gives a 1 by 1 footprint. Returns false only when the
// entity or its model is missing, so callers treat that as "nothing to play at".
bool placeOf(TKIsoEntity* entity, Place& out) {
  if (entity == nullptr || entity->getModel() == nullptr) return false;
  TKEntity* model = entity->getModel();
  out.x = model->isoX;
  out.y = model->isoY;
  TKBuildingDefault* row = model->buildingRow;
  out.w = row != nullptr && row->gridWidth > 0 ? row->gridWidth : 1;
  out.h = row != nullptr && row->gridHeight > 0 ? row->gridHeight : 1;
  return true;
}

float distance(const CCPoint& a, const CCPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// One bob on the water and back: 2 s.
CCActionInterval* bob() {
  CCMoveBy* down = CCMoveBy::create(1.0f, CCPoint(0, -10));
  return CCSequence::create(down, down->reverse(), nullptr);
}

}  // namespace

// -- going there ------------------------------------------------------------------

void TKIsoNewAnimal::addActionTip(int kind) {
  // Any earlier bubble is removed first, so an animal shows at most one.
  removeChildByTag(kTipTag, true);
  TKTextureController* textures = TKTextureController::shared();
  CCSprite* bubble = textures->createSpriteTryFromSheet("newanimalMatingTip1.png");
  if (bubble == nullptr) bubble = CCSprite::create();
  TKNewAnimal* animal = getNewAnimal();
  const std::string breed =
      animal != nullptr && animal->animalRow != nullptr ? animal->animalRow->breed : "";
  // Alpacas and horses get their bubble 40 points lower than other breeds; every other breed uses
  // the skin's full height.
  const float lift = breed == "alpaca" || breed == "horse" ? -40.0f : 0.0f;
  const float height = skinNode != nullptr ? skinNode->getHeight() : 0.0f;
  bubble->setAnchorPoint(CCPoint(0.5f, 0.5f));
  bubble->setPosition(CCPoint(0, height + lift));
  bubble->setTag(kTipTag);
  addChild(bubble, 100);
  // Kind 0 is a decoration, 1 the pool and 2 the boat. Only the boat icon keeps full size; the
  // others are scaled to 0.6.
  const char* icon = kind == 0 ? "231000.png" : (kind == 1 ? "poolIcon.png" : "boatCap.png");
  if (CCSprite* sprite = textures->createSpriteTryFromSheet(icon)) {
    sprite->setPosition(CCPoint(38, 44));
    if (kind != 2) sprite->setScale(0.6f);
    bubble->addChild(sprite);
  }
}

void TKIsoNewAnimal::removeActionTip() { removeChildByTag(kTipTag, true); }

int TKIsoNewAnimal::getBoatEndGridx() {
  TKIsoExpandArch* boat = getBoatIsoBuilding();
  // Landing cells lie relative to the boat's grid: 7 cells along x and 6 back along y.
  return boat != nullptr && boat->getModel() != nullptr ? boat->getModel()->isoX + 7 : kBoatEndX;
}

int TKIsoNewAnimal::getBoatEndGridy() {
  TKIsoExpandArch* boat = getBoatIsoBuilding();
  return boat != nullptr && boat->getModel() != nullptr ? boat->getModel()->isoY - 6 : kBoatEndY;
}

void TKIsoNewAnimal::runToSwim() {
  // Only a roaming animal can be sent. A missing pool leaves it roaming untouched, because the
  // check comes before stop.
  if (state != RUNFREE) return;
  Place pool;
  if (!placeOf(getPoolBuilding(), pool)) return;
  stop(false);
  addActionTip(1);
  playAction(kActRun, true, nullptr);
  speed = kPlaySpeed;
  state = RUNTOSWIM;
  // Aims at a free cell within two cells of the pool's last two columns. Without one it aims just
  // past the pool's right edge.
  TKTile* tile = getPositionAround(pool.x + pool.w - 2, pool.y, 2, 2, 2, false);
  if (tile != nullptr) {
    setTargetPoint(tile->getmapgridX(), tile->getmapgridY());
  } else {
    setTargetPoint(pool.x + pool.w, pool.y);
  }
  walkToGrid(targetPoint->x, targetPoint->y);
}

void TKIsoNewAnimal::runToPlay(const std::string& decId, int decDataId) {
  if (state != RUNFREE) return;
  stop(false);
  addActionTip(0);
  interactionDecId = decId;
  interactionDecDataId = decDataId;
  playAction(kActRun, true, nullptr);
  speed = kPlaySpeed;
  // The state is set before the decoration is checked, so a failed check must restore RUNFREE and
  // remove the bubble itself.
  state = RUNTOPLAY;
  Place deco;
  if (!placeOf(getInteractionBuilding(), deco)) {
    // Nothing to play at: roam again.
    removeActionTip();
    state = RUNFREE;
    runFree(-1);
    return;
  }
  TKTile* tile = getPositionAround(deco.x, deco.y, deco.w, deco.h, 2, false);
  if (tile != nullptr) {
    setTargetPoint(tile->getmapgridX(), tile->getmapgridY());
  } else {
    setTargetPoint(deco.x, deco.y);
  }
  walkToGrid(targetPoint->x, targetPoint->y);
}

void TKIsoNewAnimal::runToBoatPlay(const std::string& decId, int decDataId) {
  if (state != RUNFREE) return;
  stop(false);
  addActionTip(2);
  interactionDecId = decId;
  interactionDecDataId = decDataId;
  playAction(kActRun, true, nullptr);
  speed = kPlaySpeed;
  // RUNTOBOAT is the state the walking base's arrival handling expects before the boat jump
  // starts.
  state = RUNTOBOAT;
  if (getBoatIsoBuilding() == nullptr) {
    // No boat to walk to: the animal would wait in this state for ever.
    removeActionTip();
    state = RUNFREE;
    runFree(-1);
    return;
  }
  const int ex = getBoatEndGridx();
  const int ey = getBoatEndGridy();
  TKTile* tile = getPositionAround(ex, ey, 3, 2, 2, false);
  if (tile != nullptr) {
    setTargetPoint(tile->getmapgridX(), tile->getmapgridY());
  } else {
    setTargetPoint(ex, ey);
  }
  walkToGrid(targetPoint->x, targetPoint->y);
}

// -- pool -------------------------------------------------------------------------

void TKIsoNewAnimal::setGridOnThePool() {
  // Moves the model's grid onto the pool's origin while the view flies there. This keeps the
  // animal counted at the pool during the swim.
  Place pool;
  if (m_model != nullptr && placeOf(getPoolBuilding(), pool)) {
    m_model->isoX = pool.x;
    m_model->isoY = pool.y;
  }
}

// Without a pool the animal just roams again.
void TKIsoNewAnimal::startSwim() {
  Place pool;
  if (!placeOf(getPoolBuilding(), pool)) {
    state = RUNFREE;
    runFree(-1);
    return;
  }
  // Counts this swim on the animal; the pool chooses the least-swum animal next time.
  if (TKNewAnimal* animal = getNewAnimal()) animal->setSwimTimes(animal->getSwimTimes() + 1);
  hideUnNeededTip();
  const int ox = rnd() % 3;
  const int oy = rnd() % 3;
  // The dive lands a few cells in from the pool's right edge. The random offsets spread animals so
  // they do not land on one cell.
  const CCPoint p = stagePoint(pool.x + pool.w + ox - 7, pool.y + oy + 3);
  const CCPoint at = getPosition();
  const int steps = rnd() % 10 + 3;
  // Runs in order: grid onto the pool, a 0.8 s dive arcing 50 points above both ends, the entering
  // splash, cleaning, a 30 point dip and rise, a settle, then goSwim with the step count.
  runAction(CCSequence::create(
      CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::setGridOnThePool)),
      engine2d::CCEaseSineIn::create(
          CCBezierTo::create(0.8f, bezier(p, at + CCPoint(0, 50), p + CCPoint(0, 50)))),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::playSplashWater),
                          CCBool::create(true)),
      CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::beClean)),
      CCMoveBy::create(0.2f, CCPoint(0, -30)), CCMoveBy::create(0.3f, CCPoint(0, 30)),
      engine2d::CCEaseBackOut::create(CCMoveBy::create(0.4f, CCPoint(0, -10))),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::goSwim),
                          CCInteger::create(steps)),
      nullptr));
  PetManger* manager = PetManger::shared();
  // The manager's swim count goes up here and down only in endSwim, so each started swim must
  // reach endSwim.
  manager->setSwimCount(manager->getSwimCount() + 1);
}

void TKIsoNewAnimal::addSplashingWater() {
  TKSplashWaterNode* splash = TKSplashWaterNode::create();
  if (splash == nullptr) return;
  splash->setPosition(CCPoint(0, 0));
  addChild(splash, -1);
  // The splash node calls back when its animation ends and is removed from the animal then.
  splash->setState(CCCallFuncO::create(
      this, callfuncO_selector(TKIsoNewAnimal::removeSplashingWater), splash));
}

void TKIsoNewAnimal::removeSplashingWater(CCObject* node) {
  if (auto* splash = dynamic_cast<CCNode*>(node)) splash->removeFromParentAndCleanup(true);
}

// A true flag means entering the water, false means leaving it. A missing flag is handled as
// leaving.
void TKIsoNewAnimal::playSplashWater(CCObject* entering) {
  auto* flag = dynamic_cast<CCBool*>(entering);
  if (flag != nullptr && flag->getValue()) {
    addSplashingWater();
    if (skinNode != nullptr) {
      // Replaces any earlier ripple node so at most one sits under the skin.
      skinNode->removeChildByTag(kSwimNodeTag, true);
      TKAnimalSwimmingNode* ripples = TKAnimalSwimmingNode::create();
      if (ripples != nullptr) skinNode->addChild(ripples, -1, kSwimNodeTag);
    }
    setSwimState("Float");
    playAction(kActFloat, true, nullptr);
    return;
  }
  // The leaving splash goes on the stage, not on the animal, so it stays behind as the animal
  // jumps out.
  if (TKGameIsoStageLayer* st = TKGameController::shared()->getIsoStage()) {
    st->addSplashingWater(getPosition(), getZOrder());
  }
  playAction(kActRun, true, nullptr);
  if (skinNode != nullptr) skinNode->removeChildByTag(kSwimNodeTag, true);
}

void TKIsoNewAnimal::setSwimState(const std::string& name) {
  // Other names are ignored, as are calls with no ripple node or no animal row.
  if (name != "Swimming" && name != "Float") return;
  if (skinNode == nullptr) return;
  auto* ripples = dynamic_cast<TKAnimalSwimmingNode*>(skinNode->getChildByTag(kSwimNodeTag));
  TKNewAnimal* animal = getNewAnimal();
  if (ripples == nullptr || animal == nullptr || animal->animalRow == nullptr) return;
  std::string breed = animal->animalRow->breed;
  // Only a lowercase first letter is capitalised, so "alpaca" becomes "Alpaca" and an adult gets
  // the skin "BigAlpaca".
  if (!breed.empty() && breed[0] >= 'a' && breed[0] <= 'z') breed[0] = static_cast<char>(breed[0] - 32);
  const std::string skin = (animal->isAdult() ? "Big" : "Little") + breed;
  ripples->setState(skin.c_str(), name.c_str());
}

// Returns false when no target different from the current cell can be found.
bool TKIsoNewAnimal::swimTarget(int px, int py, int pw, int ph, const GridPoint& here,
                                const std::function<int()>& next, GridPoint& out) {
  // A pool narrower or shorter than ten cells still has its middle cell.
  const int spanX = pw - 9 > 0 ? pw - 9 : 1;
  const int spanY = ph - 9 > 0 ? ph - 9 : 1;
  // A one-cell span whose cell is the current one can never give a new target, so no draw is
  // tried.
  if (spanX == 1 && spanY == 1 && here == GridPoint(px + 4, py + 4)) return false;
  // If every draw lands on the current cell, the caller floats instead.
  for (int i = 0; i < kSwimTargetTries; ++i) {
    const int x = px + 4 + next() % spanX;
    const int y = py + 4 + next() % spanY;
    if (GridPoint(x, y) != here) {
      out = GridPoint(x, y);
      return true;
    }
  }
  return false;
}

// Calls itself through nextStep with one step fewer each time. A missing pool at any step ends the
// swim through endSwim, so the swim count still drops.
void TKIsoNewAnimal::goSwim(CCObject* steps) {
  Place pool;
  if (!placeOf(getPoolBuilding(), pool)) {
    endSwim();
    return;
  }
  auto* count = dynamic_cast<CCInteger*>(steps);
  const int n = count != nullptr ? count->getValue() : 0;
  const CCPoint at = getPosition();
  // The Bezier actions here are relative, so every point is taken from the current position.
  const GridPoint here = TKMap::openGlToGrid(at);
  // The Bezier from here to cell g, relative to the current position.
  auto towards = [&](const GridPoint& g) {
    const CCPoint tiny(0.000001f, 0.000001f);
    // Control points lie halfway along each axis. An axis that does not change gets a near-zero
    // offset instead of an exact zero.
    const CCPoint c1 = g.x == here.x ? tiny : stagePoint(here.x + (g.x - here.x) / 2, here.y) - at;
    const CCPoint c2 = g.y == here.y ? tiny : stagePoint(g.x, g.y - (g.y - here.y) / 2) - at;
    return bezier(stagePoint(g) - at, c1, c2);
  };
  // The last step swims to the exit cell at 60 points per second, bobs, splashes out and jumps
  // onto free land beside the pool. endSwim then lets the animal roam.
  if (n == 0) {
    playAction(kActSwimming, true, nullptr);
    setSwimState("Swimming");
    const GridPoint exit(pool.x + pool.w - 5, pool.y + 4);
    updateSwimDirection(exit.x, exit.y, here.x, here.y);
    const float swimTime = distance(at, stagePoint(exit)) / 60.0f;
    TKTile* tile = getPositionAround(pool.x + pool.w - 2, pool.y, 2, 2, 2, false);
    const GridPoint land = tile != nullptr ? GridPoint(tile->getmapgridX(), tile->getmapgridY())
                                           : GridPoint(pool.x + pool.w, pool.y);
    const CCPoint l = stagePoint(land);
    runAction(CCSequence::create(
        TKUniformBezierBy::create(swimTime, towards(exit)), bob(),
        CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::playSplashWater),
                            CCBool::create(false)),
        CCBezierTo::create(0.8f, bezier(l, stagePoint(exit) + CCPoint(0, 50), l + CCPoint(0, 50))),
        CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::endSwim)), nullptr));
    return;
  }
  CCCallFuncO* nextStep = CCCallFuncO::create(
      this, callfuncO_selector(TKIsoNewAnimal::goSwim), CCInteger::create(n - 1));
  const int r = rnd();
  GridPoint target;
  // A swim is tried on even draws only. Odd draws, and failed target searches, float in place
  // instead.
  const bool swims = r % 2 == 0 && swimTarget(pool.x, pool.y, pool.w, pool.h, here, rnd, target);
  if (!swims) {
    playAction(kActFloat, true, nullptr);
    setSwimState("Float");
    // Floating runs pairs of bobs and then the next step.
    const int cycles = (rnd() % 3 + 1) * 2;
    CCArray* moves = CCArray::create();
    for (int i = 0; i < cycles; ++i) moves->addObject(bob());
    moves->addObject(nextStep);
    runAction(CCSequence::create(moves));
    return;
  }
  playAction(kActSwimming, true, nullptr);
  setSwimState("Swimming");
  updateSwimDirection(target.x, target.y, here.x, here.y);
  // The draw is multiplied as unsigned so the product wraps instead of overflowing int. Its
  // remainder by 6 raises the swim speed above 40 points per second.
  const int wrapped = static_cast<int>(static_cast<unsigned int>(rnd()) * 8u);
  const int v = 40 + wrapped % 6;
  const float time = distance(at, stagePoint(target)) / static_cast<float>(v);
  runAction(CCSequence::create(TKUniformBezierBy::create(time, towards(target)), bob(), nextStep,
                               nullptr));
}

// Ends the swim whichever way it stops, balancing the count raised in startSwim.
void TKIsoNewAnimal::endSwim() {
  PetManger* manager = PetManger::shared();
  manager->setSwimCount(manager->getSwimCount() - 1);
  stop(false);
  state = RUNFREE;
  runFree(-1);
}

// -- boat -------------------------------------------------------------------------

void TKIsoNewAnimal::setGridOnBoat() {
  TKIsoExpandArch* boat = getBoatIsoBuilding();
  if (m_model != nullptr && boat != nullptr && boat->getModel() != nullptr) {
    m_model->isoX = boat->getModel()->isoX;
    m_model->isoY = boat->getModel()->isoY;
  }
}

void TKIsoNewAnimal::startJumpToBoat() {
  TKIsoExpandArch* boat = getBoatIsoBuilding();
  if (boat == nullptr || boat->getModel() == nullptr) return;
  hideUnNeededTip();
  // Marks the boat busy until endBoatPlay clears it.
  boat->setIsDoingInteraction(true);
  const CCPoint p = stagePoint(boat->getModel()->isoX + 4, boat->getModel()->isoY - 2);
  const CCPoint at = getPosition();
  // The number of rocking rounds passed to playBoatShakeAni.
  const int rocks = rnd() % 6 + 1;
  runAction(CCSequence::create(
      CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::setGridOnBoat)),
      engine2d::CCEaseSineIn::create(
          CCBezierTo::create(0.8f, bezier(p, at + CCPoint(0, 80), p + CCPoint(0, 80)))),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::playBoatShakeAni),
                          CCInteger::create(rocks)),
      nullptr));
}

// Calls itself with one round fewer each time. A boat gone mid-play ends the play at once.
void TKIsoNewAnimal::playBoatShakeAni(CCObject* rocks) {
  TKIsoExpandArch* boat = getBoatIsoBuilding();
  if (boat == nullptr || boat->getModel() == nullptr) {
    endBoatPlay();
    return;
  }
  auto* count = dynamic_cast<CCInteger*>(rocks);
  const int n = count != nullptr ? count->getValue() : 0;
  const int r = rnd();
  const int bx = boat->getModel()->isoX, by = boat->getModel()->isoY;
  const CCPoint p = stagePoint(bx + 4, by - 2);
  playAction(kActIdle, true, nullptr);
  boat->runInteraction();
  stop(false);
  setDirection("SE");
  // Pins the model to the boat's origin cell each round while the view moves about on board.
  m_model->isoX = bx;
  m_model->isoY = by;
  // The final round jumps, 120 points high, to a free cell near the boat's landing cells, or to
  // the boat origin when none is free.
  if (n == 0) {
    const float t = 0.6f + 0.1f * static_cast<float>(r % 3);
    TKTile* tile = getPositionAround(getBoatEndGridx(), getBoatEndGridy(), 3, 2, 2, true);
    const CCPoint l = tile != nullptr ? stagePoint(tile->getmapgridX(), tile->getmapgridY())
                                      : stagePoint(bx, by);
    const CCPoint at = getPosition();
    runAction(CCSequence::create(
        CCBezierTo::create(t, bezier(l, at + CCPoint(0, 120), l + CCPoint(0, 120))),
        CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::endBoatPlay)), nullptr));
    return;
  }
  // Each arc is 0.8 s and is placed relative to the boat seat p.
  auto arc = [&p](float ex, float ey, float ax, float ay, float bx2, float by2) {
    return CCBezierTo::create(0.8f, bezier(p + CCPoint(ex, ey), p + CCPoint(ax, ay),
                                           p + CCPoint(bx2, by2)));
  };
  // Four arcs swing the animal to one side of the seat and back, then to the other side and back.
  runAction(CCSequence::create(
      arc(-63, 6.7f, -15, 0, -32, 1), arc(0, 0, -32, 1, -20, 0), arc(56, 27.5f, 22.5f, 10, 45, 21.5f),
      arc(0, 0, 45, 21.5f, 22.5f, 10),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::playBoatShakeAni),
                          CCInteger::create(n - 1)),
      nullptr));
}

void TKIsoNewAnimal::endBoatPlay() {
  stop(false);
  state = RUNFREE;
  runFree(-1);
  // Clears the boat's busy flag set in startJumpToBoat.
  if (TKIsoExpandArch* boat = getBoatIsoBuilding()) boat->setIsDoingInteraction(false);
}

// -- decoration -------------------------------------------------------------------

void TKIsoNewAnimal::setGridOnTheDec() {
  TKIsoDecoration* deco = getInteractionBuilding();
  if (m_model != nullptr && deco != nullptr && deco->getModel() != nullptr) {
    m_model->isoX = deco->getModel()->isoX;
    m_model->isoY = deco->getModel()->isoY;
  }
}

// Marks the decoration busy, lands one cell in from its origin and picks the number of bounces.
void TKIsoNewAnimal::startInteractionJump() {
  TKIsoDecoration* deco = getInteractionBuilding();
  if (deco == nullptr || deco->getModel() == nullptr) return;
  hideUnNeededTip();
  deco->setIsDoingInteraction(true);
  const CCPoint p = stagePoint(deco->getModel()->isoX + 1, deco->getModel()->isoY + 1);
  const CCPoint at = getPosition();
  const int bounces = rnd() % 15 + 1;
  runAction(CCSequence::create(
      CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::setGridOnTheDec)),
      engine2d::CCEaseSineIn::create(
          CCBezierTo::create(0.8f, bezier(p, at + CCPoint(0, 80), p + CCPoint(0, 80)))),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::playInteractionJump),
                          CCInteger::create(bounces)),
      nullptr));
}

// Calls itself with one bounce fewer each time; a decoration gone mid-play ends the play.
void TKIsoNewAnimal::playInteractionJump(CCObject* bounces) {
  TKIsoDecoration* deco = getInteractionBuilding();
  if (deco == nullptr || deco->getModel() == nullptr) {
    endInteractionJump();
    return;
  }
  auto* count = dynamic_cast<CCInteger*>(bounces);
  const int n = count != nullptr ? count->getValue() : 0;
  const int r1 = rnd();
  const int r2 = rnd();
  Place place;
  // Its result is not checked, because the decoration and its model were checked just above.
  placeOf(deco, place);
  const CCPoint p = stagePoint(place.x + 1, place.y + 1);
  playAction(kActIdle, true, nullptr);
  // r1 sets both the bounce time and its extra height: each step of r1 % 3 adds 0.1 s and 80
  // points.
  const float t = 0.6f + 0.1f * static_cast<float>(r1 % 3);
  const float height = 80.0f * static_cast<float>(r1 % 3);
  setPosition(p);
  deco->runInteraction();
  stop(false);
  // r2 picks the spin direction for the whole bounce.
  const float s = r2 % 2 == 0 ? -1.0f : 1.0f;
  CCMoveTo* hop = CCMoveTo::create(0.13f, p + CCPoint(0, 20));
  // The last bounce hops, then spins a full turn while jumping off, and ends the play.
  if (n == 0) {
    TKTile* tile = getPositionAround(place.x, place.y, place.w, place.h, 2, true);
    // No free cell around: the animal lands in front of the decoration.
    const CCPoint l = tile != nullptr ? stagePoint(tile->getmapgridX(), tile->getmapgridY())
                                      : stagePoint(place.x + place.w, place.y + place.h);
    const CCPoint at = getPosition();
    runAction(CCSequence::create(
        hop,
        CCSpawn::create(CCBezierTo::create(t, bezier(l, at + CCPoint(0, 120), l + CCPoint(0, 120))),
                        CCRotateTo::create(t, s * 360.0f), nullptr),
        CCCallFunc::create(this, callfunc_selector(TKIsoNewAnimal::endInteractionJump)), nullptr));
    return;
  }
  // A normal bounce hops, rises with a half turn, and falls back to p, completing a full turn.
  runAction(CCSequence::create(
      hop,
      engine2d::CCEaseSineOut::create(CCSpawn::create(
          CCMoveTo::create(t, p + CCPoint(0, height + 170)), CCRotateTo::create(t, s * 180.0f),
          nullptr)),
      engine2d::CCEaseSineIn::create(
          CCSpawn::create(CCMoveTo::create(t, p), CCRotateTo::create(t, s * 360.0f), nullptr)),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::playInteractionJump),
                          CCInteger::create(n - 1)),
      nullptr));
}

void TKIsoNewAnimal::endInteractionJump() {
  stop(false);
  // Bounces leave the view turned by a full turn, so the rotation is reset before roaming.
  setRotation(0);
  state = RUNFREE;
  runFree(-1);
  // Clears the decoration's busy flag set in startInteractionJump.
  if (TKIsoDecoration* deco = getInteractionBuilding()) deco->setIsDoingInteraction(false);
}

}  // namespace TillKeep
