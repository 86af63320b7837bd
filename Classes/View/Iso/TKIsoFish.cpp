/*
 * Drives one fish of a pond view as a chain of engine actions, each ending in a callback that
 * picks the fish's next move. With no bait it swims as a shadow to random points in the pond's
 * ellipse. Once swimTime passes freeSwimLimit, or on one random draw in four, it shows its body,
 * splashes, hides and later swims again. With bait it swims to the bait, nibbles, then hooks, and
 * fishMoveWaitForDie sends the catch and hands back to the pond. The fishpond pointer, swimTime
 * and hasWaitOneSec carry state between these steps.
 */
#include "View/Iso/TKIsoFish.h"

#include <cmath>

#include "Controller/TKFishController.h"
#include "Model/TKFishpond.h"
#include "Model/TKModelRows.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Widget/TKFishNode.h"

using engine2d::CCCallFunc;
using engine2d::CCDelayTime;
using engine2d::CCFadeIn;
using engine2d::CCFadeOut;
using engine2d::CCMoveTo;
using engine2d::CCPoint;
using engine2d::CCSequence;
using engine2d::CCSpawn;

namespace TillKeep {

namespace {

// Body animations of the fish skeleton node.
const int kShadowState = 0;
const int kWalkState = 1;
const int kRunState = 2;
const int kIdleState = 3;
// Within this distance of the bait the fish nibbles or bites.
const float kBiteDistance = 2.0f;

}  // namespace

// Returns null when init fails; otherwise the fish is autoreleased, so the caller must retain it
// or add it to a parent.
TKIsoFish* TKIsoFish::create() {
  auto* fish = new TKIsoFish();
  if (!fish->init()) {
    delete fish;
    return nullptr;
  }
  fish->autorelease();
  return fish;
}

TKIsoFish::~TKIsoFish() = default;

bool TKIsoFish::init() {
  if (!CCNodeRGBA::init()) return false;
  // The fades run on this node, so cascading lets them reach the shadow and body children.
  setCascadeOpacityEnabled(true);
  return true;
}

// The body animations call back into this fish through the callbacks cleared here; clearing them
// keeps a finishing animation from reaching a fish that has left the scene.
void TKIsoFish::cleanup() {
  if (shadowNode != nullptr) shadowNode->clearCallback();
  if (bodyNode != nullptr) bodyNode->clearCallback();
  CCNodeRGBA::cleanup();
}

void TKIsoFish::initData(int itemId) { speciesRow = TKModelRows::item(itemId); }

// The fish starts as a shadow only, with its body hidden.
void TKIsoFish::initSkin() {
  createFishShadowNode();
  createFishNormalNode();
  setFishShadow();
}

void TKIsoFish::createFishShadowNode() {
  shadowNode = TKFishNode::create();
  if (shadowNode == nullptr) return;
  shadowNode->setState("FishShadow", kShadowState, true, nullptr);
  addChild(shadowNode);
}

void TKIsoFish::createFishNormalNode() {
  bodyNode = TKFishNode::create();
  if (bodyNode == nullptr) return;
  bodyNode->setState(skeletonName, kWalkState, true, nullptr);
  bodyNode->setScale(0.5f);
  addChild(bodyNode);
}

void TKIsoFish::setFishShadow() {
  if (!isVisible()) setVisible(true);
  if (shadowNode != nullptr) shadowNode->setVisible(true);
  if (bodyNode != nullptr) bodyNode->setVisible(false);
}

void TKIsoFish::setFishNormal() {
  if (!isVisible()) setVisible(true);
  if (bodyNode != nullptr) bodyNode->setVisible(true);
  if (shadowNode != nullptr) shadowNode->setVisible(false);
}

// Flips the fish toward the target and returns the travel time as distance over speed. For
// example, a point 100 units to the right at speed 50 gives scaleX -1 and 2 seconds.
float TKIsoFish::setMoveProperty(CCPoint target, float speed) {
  const CCPoint at = getPosition();
  setScaleX(at.x >= target.x ? 1.0f : -1.0f);
  return engine2d::ccpDistance(at, target) / speed;
}

void TKIsoFish::noBaitFishMove() {
  const int r = TKFishController::random();
  // With swimTime 3, freeSwimLimit 5 and r 6, r % 4 is 2, so the fish swims on freely. With r 9, r
  // % 4 is 1, so it splashes even under the limit.
  if (swimTime <= freeSwimLimit && r % 4 != 1) {
    fishMoveFreeStyle();
  } else {
    swimTime = 0;
    fishMoveBigSplash();
  }
}

void TKIsoFish::fishMoveFreeStyle() {
  setFishShadow();
  stopAllActions();
  if (fishpond == nullptr) return;
  const CCPoint target = fishpond->getRandPosInEllipse();
  const float t = setMoveProperty(target, swimSpeed);
  // swimTime adds up the free-swim seconds since the last splash or escape, since both reset it.
  swimTime += t;
  runAction(CCSequence::create(
      CCMoveTo::create(t, target),
      CCCallFunc::create(this, callfunc_selector(TKIsoFish::noBaitFishMove)), nullptr));
}

void TKIsoFish::fishMoveBigSplash() {
  setFishNormal();
  if (bodyNode != nullptr) {
    bodyNode->setState(skeletonName, kRunState, true,
                       CCCallFunc::create(this, callfunc_selector(TKIsoFish::afterSplashCB)));
  }
  // Without its skeleton the body never completes: go on at once.
  if (bodyNode == nullptr || bodyNode->skeleton == nullptr) afterSplashCB();
}

void TKIsoFish::afterSplashCB() {
  stopAllActions();
  fishHide();
  // The hidden fish stays out of sight during the wait; fishMoveFreeStyle shows it again through
  // setFishShadow.
  const float wait = 2.0f * TKFishController::uniform();
  runAction(CCSequence::create(
      CCDelayTime::create(wait),
      CCCallFunc::create(this, callfunc_selector(TKIsoFish::fishMoveFreeStyle)), nullptr));
}

void TKIsoFish::fishHide() { setVisible(false); }

void TKIsoFish::fishMoveEscape() {
  stopAllActions();
  swimTime = 0;
  // Only a fish seen as a shadow swims off and fades; a body or hidden fish just disappears.
  if (shadowNode != nullptr && shadowNode->isVisible()) {
    const CCPoint offset = findEscapePosition();
    // u in [0, 1): RAND_MAX itself would reach 1.
    const float u =
        static_cast<float>(TKFishController::random() % RAND_MAX) / static_cast<float>(RAND_MAX);
    // The move and the fade run together, and the fade lasts from 1 up to just under 2.2 seconds
    // before the fish hides.
    runAction(CCSequence::create(
        CCSpawn::create(CCMoveTo::create(escapeTime, getPosition() + offset),
                        CCFadeOut::create(1.0f + 1.2f * u), nullptr),
        CCCallFunc::create(this, callfunc_selector(TKIsoFish::fishHide)), nullptr));
  } else {
    fishHide();
  }
}

// Returns an offset of 5 to 54 on each axis, signed away from the bait. For a fish at (10, 0) with
// the bait at (0, 5), dx stays positive and dy turns negative. On the bait's row dy is 0, and on
// its column dx stays positive.
CCPoint TKIsoFish::findEscapePosition() {
  const CCPoint bait = fishpond != nullptr ? fishpond->getBaitPosition() : CCPoint(0, 0);
  const CCPoint at = getPosition();
  float dx = static_cast<float>(TKFishController::random() % 50 + 5);
  float dy = static_cast<float>(TKFishController::random() % 50 + 5);
  if (at.x > bait.x) {
    if (at.y < bait.y) dy = -dy;
    if (at.y == bait.y) dy = 0;
  } else if (at.x == bait.x) {
    if (at.y < bait.y) dy = -dy;
  } else {
    dx = -dx;
    if (at.y < bait.y) dy = -dy;
    if (at.y == bait.y) dy = 0;
  }
  // Uses the same facing rule as setMoveProperty: moving right gives a negative X scale.
  setScaleX(dx > 0 ? -1.0f : 1.0f);
  return CCPoint(dx, dy);
}

void TKIsoFish::hasBaitFishMove() {
  if (!isVisible()) setVisible(true);
  const CCPoint bait = fishpond != nullptr ? fishpond->getBaitPosition() : CCPoint(0, 0);
  const CCPoint at = getPosition();
  // On the first arrival the fish wiggles 5 units each side for one second, and waitOneMinCB then
  // comes back here with the flag set. On the second arrival the pond is hooked and the fish
  // stops.
  if (engine2d::ccpDistance(at, bait) < kBiteDistance) {
    if (hasWaitOneSec) {
      hasWaitOneSec = false;
      if (fishpond != nullptr) fishpond->setHook(true);
      stopAllActions();
    } else {
      runAction(CCSequence::create(
          CCMoveTo::create(0.2f, at + CCPoint(-5, 0)), CCDelayTime::create(0.1f),
          CCMoveTo::create(0.2f, at + CCPoint(5, 0)), CCMoveTo::create(0.2f, at + CCPoint(-5, 0)),
          CCDelayTime::create(0.1f), CCMoveTo::create(0.2f, at + CCPoint(5, 0)),
          CCCallFunc::create(this, callfunc_selector(TKIsoFish::waitOneMinCB)), nullptr));
    }
    return;
  }
  // A fish still farther than kBiteDistance from the bait swims toward it again.
  fishMoveFindBait();
}

void TKIsoFish::waitOneMinCB() {
  hasWaitOneSec = true;
  hasBaitFishMove();
}

void TKIsoFish::fishMoveFindBait() {
  if (shadowNode != nullptr && !shadowNode->isVisible()) setFishShadow();
  stopAllActions();
  const CCPoint bait = fishpond != nullptr ? fishpond->getBaitPosition() : CCPoint(0, 0);
  const float t = setMoveProperty(bait, seekSpeed);
  // The fade-in undoes the fade-out left by an earlier escape while the fish swims to the bait.
  runAction(CCSequence::create(
      CCSpawn::create(CCMoveTo::create(t, bait), CCFadeIn::create(1.2f), nullptr),
      CCCallFunc::create(this, callfunc_selector(TKIsoFish::hasBaitFishMove)), nullptr));
}

// Steps toward the target at 1.5 times its distance per second, so it slows as it nears. For
// example, d 10 and dt 0.1 give a step of 1.5. Only a fish already at the target stops before
// atan2.
void TKIsoFish::move(float dt, CCPoint target) {
  const CCPoint at = getPosition();
  const float d = engine2d::ccpDistance(target, at);
  const CCPoint goal = at + (target - at) * 0.7f;
  if (at.x == goal.x && at.y == goal.y) return;
  const float angle = std::atan2(target.y - at.y, target.x - at.x);
  const float step = d * dt * 1.5f;
  setPosition(at + CCPoint(step * std::cos(angle), step * std::sin(angle)));
}

void TKIsoFish::fishMoveWaitForDie() {
  setFishNormal();
  // Full opacity undoes any earlier fade before the catch is shown.
  setOpacity(255);
  TKIsoFishpond* pond = fishpond;
  TKEntity* model = pond != nullptr ? pond->getModel() : nullptr;
  const int pondId = model != nullptr ? TKModelRows::idOf(model->buildingRow) : 0;
  const int bait = pond != nullptr ? pond->getBaitId() : 0;
  const std::string species = TKFishController::shared()->getRandomFish(pondId, bait);
  // An empty species from the controller falls back to item 0.
  initData(species.empty() ? 0 : std::atoi(species.c_str()));
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("FishCmd");
  command->add("action", "goFishing");
  command->add("tid", pondId);
  command->add("fid", species);
  command->add("bid", bait);
  if (pond != nullptr) {
    // The time noteCatchSent returns is what onCatchRefused gets back if the server refuses the
    // catch.
    const int plantTime = pond->noteCatchSent();
    // The server decides the catch; the pond takes its answer or undoes the
    // cool-down when it refuses.
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->keep(pond);
    undo->onReply = [pond](TKNetResult* result) { pond->onCatchAnswered(result); };
    undo->onRefused = [pond, plantTime](TKNetResult*) { pond->onCatchRefused(plantTime); };
    undo->attachTo(command);
  }
  command->doSend();
  if (bodyNode != nullptr) {
    bodyNode->setState(skeletonName, kIdleState, true,
                       CCCallFunc::create(this, callfunc_selector(TKIsoFish::dispose)));
  }
  // Without a skeleton the idle animation never calls dispose, so it runs at once.
  if (bodyNode == nullptr || bodyNode->skeleton == nullptr) dispose();
}

// Disposing only hands control back to the pond through switchScence.
void TKIsoFish::dispose() {
  if (fishpond != nullptr) fishpond->switchScence();
}

}  // namespace TillKeep
