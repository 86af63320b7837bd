#pragma once
// A* over the farm's tile grid: eight directions (straight 10, diagonal 14,
// Manhattan x 10 estimate), the open list a 1-based binary heap, at most
// 1001 cells examined. When the goal cannot be reached the path leads to the
// examined cell closest to it, so a walker always goes somewhere sensible.
//
//   CCArray* path = TKAstar::shared()->findPath(x0, y0, x1, y1);
//   // TKAstarItem elements, start first; read x and y at once.
//
// Main thread only; one search at a time.

#include <vector>

#include "Util/Map/TKAstarItem.h"

namespace TillKeep {

class TKAstar {
 public:
  /// Made on first use with one item per cell; never freed.
  static TKAstar* shared();

  /// The path from (x0, y0) to (x1, y1) (or to the examined cell closest to
  /// it), start first; null when the start lies outside the grid.
  engine2d::CCArray* findPath(const int& x0, const int& y0, const int& x1, const int& y1);

  /// Most cells closed by one search before it gives up.
  static const int kMaxClosed = 1000;

  // The steps of a search.
  void starSearch(const int& closedIndex);
  bool checkOpen(const int& x, const int& y, const int& closedIndex);
  void addToOpen(const int& x, const int& y, const int& closedIndex);
  void removeFromOpen();
  void resetSort(int index);
  void getPath();

  /// The item of cell (x, y); the cell must lie on the grid.
  TKAstarItem* itemAt(int x, int y);
  /// Every item (tests check that each search leaves them reset).
  const std::vector<TKAstarItem*>& getItems() const { return m_items; }

 private:
  TKAstar();
  int heuristic(int x, int y) const;
  void siftDown(int index);
  void swap(int a, int b);
  void buildPathFrom(TKAstarItem* last);

  int m_startX = 0, m_startY = 0;
  int m_goalX = 0, m_goalY = 0;
  std::vector<TKAstarItem*> m_open;
  std::vector<TKAstarItem*> m_closed;
  engine2d::CCArray* m_path = nullptr;
  int m_width;
  int m_height;
  std::vector<TKAstarItem*> m_items;
  TKAstarItem m_placeholder;
};

}  // namespace TillKeep
