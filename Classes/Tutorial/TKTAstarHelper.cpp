/*
 * Drives one walk at a time. moveTo copies the A* path, minus its start cell, into a deque.
 * calculateNextMovement pops one cell, travelToGrid turns the walker and writes the cell into her
 * model, and tweenToGrid runs a MoveTo whose end calls back into calculateNextMovement. Once the
 * path is empty she is sent straight to the goal, and reaching it makes stop() apply the final
 * facing and arrival state. postNotify restores the waiting state, lets go of the walker and
 * broadcasts the finish report.
 */
#include "Tutorial/TKTAstarHelper.h"

#include <cmath>
#include <cstdlib>

#include "Model/TKEntity.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Map/TKAstar.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"

using namespace engine2d;

namespace TillKeep {

TKTAstarHelper* TKTAstarHelper::shared() {
  static TKTAstarHelper* s_walker = new TKTAstarHelper();
  return s_walker;
}

TKTAstarHelper::~TKTAstarHelper() {
  delete goal;
  CC_SAFE_RELEASE(callback);
  CC_SAFE_RELEASE(npc);
}

void TKTAstarHelper::releaseNpc() { CC_SAFE_RELEASE_NULL(npc); }

void TKTAstarHelper::moveTo(TKTNpc* walker, int fromX, int fromY, int toX, int toY, int pace,
                            std::string name, CCCallFunc* done, int arrival, bool mirror) {
  if (walker == nullptr) return;
  // A new walk replaces the one under way: its remaining steps are dropped.
  if (npc != nullptr) npc->stopAllActions();
  // Retained before releaseNpc, so passing the current walker again does not free her in between.
  walker->retain();
  releaseNpc();
  npc = walker;
  npc->setNPCState(2, nullptr);
  CC_SAFE_RETAIN(done);
  CC_SAFE_RELEASE(callback);
  callback = done;
  // A non-positive pace falls back to 300 units per second, so a 150-unit step takes 0.5 s.
  speed = pace > 0 ? pace : 300;
  pathName = std::move(name);
  arriveState = arrival;
  mirrorAtEnd = mirror;
  curX = fromX;
  curY = fromY;
  prevX = fromX;
  prevY = fromY;
  goalX = toX;
  goalY = toY;
  delete goal;
  goal = new GridPoint(toX, toY);
  path.clear();
  if (CCArray* found = TKAstar::shared()->findPath(fromX, fromY, toX, toY)) {
    for (unsigned i = 1; i < found->count(); ++i) {  // the first is the start cell
      auto* item = static_cast<TKAstarItem*>(found->objectAtIndex(i));
      path.emplace_back(item->x, item->y);
    }
  }
  calculateNextMovement();
}

void TKTAstarHelper::calculateNextMovement() {
  if (npc == nullptr) return;
  if (!path.empty()) {
    const GridPoint next = path.front();
    path.pop_front();
    travelToGrid(next.x, next.y);
    return;
  }
  if (goal != nullptr) {
    const GridPoint at = TKMap::openGlToGrid(npc->getPosition());
    // Compares her actual position rather than curX/curY, so the straight last stretch ends as
    // soon as it lands on the goal.
    if (at == *goal) {
      delete goal;
      goal = nullptr;
      stop();
    } else {
      // The last stretch goes straight, also when no path was found.
      travelToGrid(goalX, goalY);
    }
    return;
  }
  stop();
}

void TKTAstarHelper::travelToGrid(int x, int y) {
  prevX = curX;
  prevY = curY;
  setDirection(updateDirection(x, y));
  curX = x;
  curY = y;
  if (TKEntity* model = npc->getModel()) {
    model->isoX = x;
    model->isoY = y;
  }
  tweenToGrid(x, y);
}

// Equal magnitudes give the four single-letter names; otherwise the larger axis decides. For
// example, (-1,-1) is N, (1,-1) is E, (2,1) is SE and (0,-1) is NE.
std::string TKTAstarHelper::directionOf(int dx, int dy) {
  if (dx == 0 && dy == 0) return "";
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  if (ax == ay) {
    if (dx < 0 && dy < 0) return "N";
    if (dx > 0 && dy > 0) return "S";
    if (dx < 0 && dy > 0) return "W";
    return "E";
  }
  if (ax > ay) return dx < 0 ? "NW" : "SE";
  return dy < 0 ? "NE" : "SW";
}

std::string TKTAstarHelper::updateDirection(int x, int y) {
  return directionOf(x - prevX, y - prevY);
}

void TKTAstarHelper::setDirection(const std::string& dir) {
  if (npc == nullptr || dir.empty()) return;
  const float sx = npc->getScaleX();
  // Flips only the sign of scaleX, keeping its magnitude while she walks.
  const bool mirrored = dir == "S" || dir == "W" || dir == "NW" || dir == "SW";
  if (mirrored && sx > 0) npc->setScaleX(-sx);
  if (!mirrored && sx < 0) npc->setScaleX(-sx);
}

void TKTAstarHelper::tweenToGrid(int x, int y) {
  const CCPoint target = TKMap::gridToOpengl(x, y);
  const CCPoint from = npc->getPosition();
  const float dx = target.x - from.x;
  const float dy = target.y - from.y;
  const float t = std::sqrt(dx * dx + dy * dy) / static_cast<float>(speed);
  // A zero-length step, where she is already on the cell, skips the tween and moves straight on to
  // the next cell.
  if (t < 0.000001f) {
    calculateNextMovement();
    return;
  }
  npc->runAction(CCSequence::create(
      CCMoveTo::create(t, target),
      CCCallFunc::create(this, callfunc_selector(TKTAstarHelper::nextMovement)), nullptr));
}

void TKTAstarHelper::nextMovement() { calculateNextMovement(); }

void TKTAstarHelper::stop() {
  if (npc == nullptr) return;
  // The end facing resets scaleX to exactly 1 or -1.
  npc->setScaleX(mirrorAtEnd ? -1.0f : 1.0f);
  if (arriveState == 1) {
    // The callback is detached before postNotify, so a moveTo started from the notification can
    // store its own callback without this one being released twice.
    CCCallFunc* done = callback;
    callback = nullptr;
    postNotify();
    if (done != nullptr) {
      done->execute();
      done->release();
    }
    return;
  }
  // Other states play first and report through postNotify when done. The callback stays stored
  // until the next moveTo or the destructor releases it.
  npc->setNPCState(arriveState,
                   CCCallFunc::create(this, callfunc_selector(TKTAstarHelper::postNotify)));
}

void TKTAstarHelper::postNotify() {
  if (npc == nullptr) return;
  npc->setNPCState(1, nullptr);
  releaseNpc();
  // A path name "A" yields "moveNpc:Afinished"; no separator is added before "finished".
  const std::string report = "moveNpc:" + pathName + "finished";
  NotifyUtil::shared()->postNotification("TKTAMoveNpcNOTIFY", CCString::create(report));
  NotifyUtil::shared()->postNotification("TUTORIALNOTIFY", CCString::create(report));
}

}  // namespace TillKeep
