/*
 * Turns legs between grid cells into engine move actions. cells asks A* for the cells between two
 * points. appendLeg shares a leg's time over those steps by length. sequence chains the legs so
 * each starts where the previous one ended, then appends an optional final action.
 */
#include "View/Iso/TKWalkRoute.h"

#include <cmath>

#include "Util/Map/TKAstar.h"
#include "Util/Map/TKAstarItem.h"
#include "Util/Map/TKMap.h"

using namespace engine2d;

namespace TillKeep {

namespace {
bool onGrid(int x, int y) {
  return x >= TKMap::MAPTILE_MIN_X && x < TKMap::MAPTILE_MAX_X && y >= TKMap::MAPTILE_MIN_Y &&
         y < TKMap::MAPTILE_MAX_Y;
}
}  // namespace

std::vector<CCPoint> TKWalkRoute::cells(int fromX, int fromY, int toX, int toY) {
  std::vector<CCPoint> out;
  out.emplace_back(static_cast<float>(fromX), static_cast<float>(fromY));
  // A* is asked only when both ends are on the grid; otherwise the route is just the start, then
  // the goal.
  if (onGrid(fromX, fromY) && onGrid(toX, toY)) {
    if (CCArray* path = TKAstar::shared()->findPath(fromX, fromY, toX, toY)) {
      // Index 0 is skipped because the start is already in out.
      for (unsigned int i = 1; i < path->count(); ++i) {
        auto* item = static_cast<TKAstarItem*>(path->objectAtIndex(i));
        out.emplace_back(static_cast<float>(item->x), static_cast<float>(item->y));
      }
    }
  }
  const CCPoint goal(static_cast<float>(toX), static_cast<float>(toY));
  // The goal is never pushed twice: from (2,3) to (2,3) yields a single point, which appendLeg
  // turns into a plain delay.
  if (!out.back().equals(goal)) out.push_back(goal);
  return out;
}

void TKWalkRoute::appendLeg(CCArray* actions, int fromX, int fromY, const Leg& leg) {
  const std::vector<CCPoint> path = cells(fromX, fromY, leg.x, leg.y);
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += ccpDistance(path[i - 1], path[i]);
  if (path.size() < 2 || total <= 0) {
    // Already there: the leg still takes its time.
    actions->addObject(CCDelayTime::create(leg.seconds));
    return;
  }
  for (size_t i = 1; i < path.size(); ++i) {
    // For steps of length 1 and 3 in a 2-second leg, total is 4 and the shares are 0.5 and 1.5
    // seconds.
    const float share = leg.seconds * ccpDistance(path[i - 1], path[i]) / total;
    const CCPoint to =
        TKMap::gridToOpengl(static_cast<int>(path[i].x), static_cast<int>(path[i].y));
    actions->addObject(CCMoveTo::create(share, to));
  }
}

CCFiniteTimeAction* TKWalkRoute::sequence(int fromX, int fromY, const std::vector<Leg>& legs,
                                          CCFiniteTimeAction* done) {
  CCArray* actions = CCArray::create();
  int x = fromX, y = fromY;
  for (const Leg& leg : legs) {
    appendLeg(actions, x, y, leg);
    x = leg.x;
    y = leg.y;
  }
  if (done != nullptr) actions->addObject(done);
  // With no legs and no done, a zero delay is returned instead of an empty sequence.
  if (actions->count() == 0) return CCDelayTime::create(0);
  return CCSequence::create(actions);
}

}  // namespace TillKeep
