#pragma once
// The walks of the farm's visitors and the truck: each leg of a route goes
// from one grid cell to another in a given time along the A* path of the
// map grid, so a walker goes round what stands in its way. The leg's time is
// shared out over the path's steps by their length.

#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKWalkRoute {
 public:
  struct Leg {
    int x;
    int y;
    float seconds;
  };
  /// The moves of one leg from cell (fromX, fromY) to (toX, toY), appended
  /// to `actions`. A start off the grid, or a path that stops short of the
  /// goal, ends with a straight move to the goal.
  static void appendLeg(engine2d::CCArray* actions, int fromX, int fromY, const Leg& leg);
  /// The moves of every leg starting at (fromX, fromY), then `done` (may be
  /// null), as one sequence.
  static engine2d::CCFiniteTimeAction* sequence(int fromX, int fromY, const std::vector<Leg>& legs,
                                                engine2d::CCFiniteTimeAction* done);
  /// The cells a leg passes through, start first (tests and the bench read
  /// them).
  static std::vector<engine2d::CCPoint> cells(int fromX, int fromY, int toX, int toY);

 private:
  TKWalkRoute() = delete;
};

}  // namespace TillKeep
