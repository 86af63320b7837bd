#pragma once
// Walks the feature guides' guide girl from her cell to a destination cell
// on a path of the map grid's A*: one straight tween per cell at a fixed
// speed, turned to face each step (eight directions, the skeleton mirrored
// for S, W, NW and SW), an arrival look, then the report
// "moveNpc:<path>finished" on "TKTAMoveNpcNOTIFY" and "TUTORIALNOTIFY".
// One walk at a time; main thread only.

#include <deque>
#include <string>

#include "Util/Map/GridPoint.h"
#include "engine2d.h"

namespace TillKeep {

class TKTNpc;

class TKTAstarHelper : public engine2d::CCObject {
 public:
  /// The walker, made on first use and never freed.
  static TKTAstarHelper* shared();
  ~TKTAstarHelper() override;

  /// Starts a walk (replacing the one under way). `arriveState` 1 reports
  /// at once on arrival and then runs `callback`; another state is played
  /// first and reports when it has played (the callback is not run then).
  void moveTo(TKTNpc* npc, int fromX, int fromY, int toX, int toY, int speed,
              std::string pathName, engine2d::CCCallFunc* callback, int arriveState,
              bool mirrorAtEnd);

  // The steps of a walk.
  void calculateNextMovement();
  void travelToGrid(int x, int y);
  /// Facing of the step from the previous cell to (x, y); empty when the
  /// cell is the same.
  std::string updateDirection(int x, int y);
  void setDirection(const std::string& dir);
  void tweenToGrid(int x, int y);
  void nextMovement();
  void stop();
  void postNotify();

  /// The facing of a step of (dx, dy) cells ("" for no step).
  static std::string directionOf(int dx, int dy);

  TKTNpc* getNpc() const { return npc; }
  bool isWalking() const { return goal != nullptr; }
  size_t remainingCells() const { return path.size(); }

 private:
  TKTAstarHelper() = default;
  void releaseNpc();

  TKTNpc* npc = nullptr;
  GridPoint* goal = nullptr;
  // Copied at once: the A* hands out items that its next search reuses.
  std::deque<GridPoint> path;
  int prevX = 0, prevY = 0;
  int speed = 300;
  int curX = 0, curY = 0;
  int goalX = 0, goalY = 0;
  std::string pathName;
  engine2d::CCCallFunc* callback = nullptr;
  int arriveState = 1;
  bool mirrorAtEnd = false;
};

}  // namespace TillKeep
