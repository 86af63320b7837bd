#pragma once
// The boundary wall pieces framing the locked land patches, one per grid
// point, counted by the patch edges that use them.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKisoExWall;

class TKExpanedWallController : public engine2d::CCObject {
 public:
  static TKExpanedWallController* shared();

  /// One more edge uses the piece at (x, y); the first one makes it.
  void addWall(int x, int y);
  /// One edge less at (x, y); the piece goes with its last edge.
  void destoryWall(int x, int y);
  /// Nothing to do: the pieces are placed as they are added.
  void refreshWall() {}
  /// Removes every piece (the shown world is cleared).
  void dispose();

  /// The piece at (x, y), or null.
  TKisoExWall* getWall(int x, int y);
  unsigned int getWallCount();

 private:
  TKExpanedWallController();
  static std::string key(int x, int y);

  engine2d::CCDictionary* m_walls = nullptr;
};

}  // namespace TillKeep
