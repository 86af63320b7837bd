#pragma once
// The farm map's 122 x 190 tiles, one per grid cell, made at first use and
// kept for the life of the process.

#include <vector>

#include "Util/Map/TKTile.h"

namespace TillKeep {

class TKTileManager : public engine2d::CCObject {
 public:
  /// The grid, made on first use; never freed.
  static TKTileManager* shared();

  /// Mode 1: (x, y) is a map cell (-44..77, -40..149); any other mode: an
  /// array column and row (0..121, 0..189). Null outside the range.
  TKTile* getTile(int x, int y, int mode);
  /// Every tile back to its initial state (a farm is cleared).
  void disposeGrid();
  /// Nothing: the tiles are made with the manager.
  void initGrids() {}

  int getColumns() const { return m_columns; }
  int getRows() const { return m_rows; }

 private:
  TKTileManager();
  std::vector<TKTile*> m_tiles;
  int m_columns;
  int m_rows;
};

}  // namespace TillKeep
