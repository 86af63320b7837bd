/*
 * Holds the map's tiles in one flat array filled by the constructor. getTile turns a column and
 * row into an index, after shifting map coordinates to zero-based ones in mode 1. disposeGrid
 * resets each tile in place without freeing it.
 */
#include "Util/Map/TKTileManager.h"

#include "Util/Map/TKMap.h"

namespace TillKeep {

TKTileManager* TKTileManager::shared() {
  // Created on the first call and never deleted, so tile pointers stay valid for the whole
  // process.
  static TKTileManager* s_manager = new TKTileManager();
  return s_manager;
}

TKTileManager::TKTileManager() : m_columns(TKMap::COLUMNS), m_rows(TKMap::ROWS) {
  m_tiles.reserve(static_cast<size_t>(m_columns) * m_rows);
  // Column by column, each column from row 0 on: tile (c, r) is at r + rows * c.
  for (int c = 0; c < m_columns; ++c) {
    for (int r = 0; r < m_rows; ++r) {
      TKTile* tile = new TKTile();
      tile->setGrid(c, r);
      m_tiles.push_back(tile);
    }
  }
}

TKTile* TKTileManager::getTile(int x, int y, int mode) {
  if (mode == 1) {
    x -= TKMap::MAPTILE_MIN_X;
    y -= TKMap::MAPTILE_MIN_Y;
  }
  if (x < 0 || x >= m_columns || y < 0 || y >= m_rows) {
    return nullptr;
  }
  // Matches the constructor's column-major order: column 2, row 5 is at 5 + rows * 2.
  return m_tiles[static_cast<size_t>(y) + static_cast<size_t>(m_rows) * x];
}

void TKTileManager::disposeGrid() {
  for (TKTile* tile : m_tiles) {
    tile->dispose();
  }
}

}  // namespace TillKeep
