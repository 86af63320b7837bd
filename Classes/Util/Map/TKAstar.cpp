/*
 * Finds paths on the farm grid with A* over reusable per-cell items. findPath seeds a heap whose
 * slot 0 holds a placeholder, then repeatedly closes the cell with the lowest f. It stops at the
 * goal or once more than kMaxClosed cells are closed. starSearch offers each walkable neighbour
 * either to checkOpen, which lowers the cost of a cell already open, or to addToOpen, which
 * inserts a new one; both restore the heap with resetSort. A cell's parent is its predecessor's
 * index in the closed list, which buildPathFrom follows back to the start.
 */
#include "Util/Map/TKAstar.h"

#include <cstdlib>

#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"

namespace TillKeep {

namespace {
// 14 approximates 10 times the square root of two.
const int kStraight = 10;
const int kDiagonal = 14;
// Neighbour order: up, up-left, left, down-left, down, down-right, right,
// up-right.
const int kSteps[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
}  // namespace

TKAstar* TKAstar::shared() {
  static TKAstar* s_astar = new TKAstar();
  return s_astar;
}

TKAstar::TKAstar() : m_width(TKMap::COLUMNS), m_height(TKMap::ROWS) {
  m_items.reserve(static_cast<size_t>(m_width) * m_height);
  // Items are stored column by column. Cell (MAPTILE_MIN_X + 2, MAPTILE_MIN_Y + 3) sits at index 2
  // * m_height + 3, the same formula itemAt uses.
  for (int c = 0; c < m_width; ++c) {
    for (int r = 0; r < m_height; ++r) {
      TKAstarItem* item = new TKAstarItem();
      item->x = c + TKMap::MAPTILE_MIN_X;
      item->y = r + TKMap::MAPTILE_MIN_Y;
      m_items.push_back(item);
    }
  }
  m_open.reserve(2048);
  // The closed list grows to at most kMaxClosed + 1 entries before the loop stops, so this reserve
  // avoids any reallocation.
  m_closed.reserve(kMaxClosed + 2);
}

TKAstarItem* TKAstar::itemAt(int x, int y) {
  return m_items[static_cast<size_t>(y - TKMap::MAPTILE_MIN_Y) +
                 static_cast<size_t>(m_height) * (x - TKMap::MAPTILE_MIN_X)];
}

int TKAstar::heuristic(int x, int y) const {
  return kStraight * (std::abs(m_goalX - x) + std::abs(m_goalY - y));
}

// Only the start is checked. An off-grid goal is never reached, so the search runs out and the
// closest-cell fallback supplies the path.
engine2d::CCArray* TKAstar::findPath(const int& x0, const int& y0, const int& x1, const int& y1) {
  // The start indexes the item table: a start off the grid has no path.
  if (!TKMap::isInGrid(x0, y0)) {
    return nullptr;
  }
  m_startX = x0;
  m_startY = y0;
  m_goalX = x1;
  m_goalY = y1;
  // Autoreleased and not retained here, so a caller that keeps the path must retain it.
  m_path = engine2d::CCArray::create();
  m_open.clear();
  m_closed.clear();
  // Slot 0 keeps the heap 1-based, so the children of slot k sit at 2k and 2k + 1.
  m_open.push_back(&m_placeholder);

  TKAstarItem* start = itemAt(x0, y0);
  start->g = 0;
  start->h = heuristic(x0, y0);
  // The start's parent is never followed. buildPathFrom stops at the first item with g 0, and only
  // the start has g 0 because every step costs at least 10.
  start->parent = 0;
  start->f = start->h;
  start->heapIndex = 1;
  m_open.push_back(start);

  while (m_open.size() > 1) {
    TKAstarItem* current = m_open[1];
    current->state = 1;
    m_closed.push_back(current);
    removeFromOpen();
    if (current->x == m_goalX && current->y == m_goalY) {
      getPath();
      break;
    }
    // The cell just closed is the last closed entry, so its index becomes the parent of each
    // neighbour it opens.
    starSearch(static_cast<int>(m_closed.size()) - 1);
    // Stops once the 1001st cell has closed.
    if (m_closed.size() > static_cast<size_t>(kMaxClosed)) {
      break;
    }
  }

  if (m_path->count() == 0 && !m_closed.empty()) {
    // The goal was not reached: head for the examined cell closest to it.
    TKAstarItem* best = m_closed[0];
    // Strict < keeps the earliest closed cell when two cells tie in h. A start boxed in by
    // unwalkable cells closes alone, so the path is that single cell.
    for (TKAstarItem* item : m_closed) {
      if (item->h < best->h) {
        best = item;
      }
    }
    buildPathFrom(best);
  }

  // The open list includes the placeholder, which is reset with the rest. Items that were never
  // touched keep state 0 and need no reset.
  for (TKAstarItem* item : m_open) {
    item->reset();
  }
  for (TKAstarItem* item : m_closed) {
    item->reset();
  }
  m_open.clear();
  m_closed.clear();
  // The path holds the shared per-cell items, not copies, and they were reset above, so only their
  // x and y still carry meaning.
  engine2d::CCArray* path = m_path;
  m_path = nullptr;
  return path->count() > 0 ? path : nullptr;
}

// A diagonal step is taken without looking at the two straight cells beside it, so it may pass
// between two blocked cells.
void TKAstar::starSearch(const int& closedIndex) {
  const TKAstarItem* current = m_closed[static_cast<size_t>(closedIndex)];
  TKTileManager* tiles = TKTileManager::shared();
  for (const auto& step : kSteps) {
    const int x = current->x + step[0];
    const int y = current->y + step[1];
    if (!TKMap::isInGrid(x, y)) {
      continue;
    }
    TKTile* tile = tiles->getTile(x, y, 1);
    // Closed cells are skipped here, so checkOpen only sees untouched (state 0) or open (state 2)
    // cells.
    if (tile == nullptr || !tile->getisWalkable() || itemAt(x, y)->state == 1) {
      continue;
    }
    if (checkOpen(x, y, closedIndex)) {
      addToOpen(x, y, closedIndex);
    }
  }
}

// Returns true only for an untouched cell, which the caller then adds to the open list.
bool TKAstar::checkOpen(const int& x, const int& y, const int& closedIndex) {
  TKAstarItem* item = itemAt(x, y);
  if (item->state != 2) {
    return true;
  }
  const TKAstarItem* from = m_closed[static_cast<size_t>(closedIndex)];
  // A step that shares a row or column costs 10; any other step costs 14. Example: from (3, 4)
  // with g 20, the step to (4, 5) costs 34.
  const int cost = from->g + ((x == from->x || y == from->y) ? kStraight : kDiagonal);
  if (cost < item->g) {
    item->g = cost;
    item->parent = closedIndex;
    item->f = cost + item->h;
    // The cell's f fell: lift it from where it stands in the heap.
    resetSort(item->heapIndex);
  }
  return false;
}

// Appends the cell at the end of the heap and sifts it up from there.
void TKAstar::addToOpen(const int& x, const int& y, const int& closedIndex) {
  TKAstarItem* item = itemAt(x, y);
  const TKAstarItem* from = m_closed[static_cast<size_t>(closedIndex)];
  item->parent = closedIndex;
  item->state = 2;
  item->g = from->g + ((x != from->x && y != from->y) ? kDiagonal : kStraight);
  item->h = heuristic(x, y);
  item->f = item->g + item->h;
  item->heapIndex = static_cast<int>(m_open.size());
  m_open.push_back(item);
  resetSort(item->heapIndex);
}

// Keeps each item's heapIndex equal to its slot, which checkOpen relies on to know where to start
// sifting up.
void TKAstar::swap(int a, int b) {
  TKAstarItem* first = m_open[static_cast<size_t>(a)];
  TKAstarItem* second = m_open[static_cast<size_t>(b)];
  m_open[static_cast<size_t>(a)] = second;
  m_open[static_cast<size_t>(b)] = first;
  second->heapIndex = a;
  first->heapIndex = b;
}

// Sifts up. It stops at slot 1, so the placeholder is never compared, and an equal f does not
// move. Example: slot 5 is compared with slot 2, then with slot 1.
void TKAstar::resetSort(int index) {
  int a = index;
  while (a > 1) {
    const int parent = a / 2;
    if (m_open[static_cast<size_t>(a)]->f >= m_open[static_cast<size_t>(parent)]->f) {
      break;
    }
    swap(a, parent);
    a = parent;
  }
}

void TKAstar::siftDown(int index) {
  // n is the last used slot; the heap holds slots 1 to n.
  const int n = static_cast<int>(m_open.size()) - 1;
  int k = index;
  while (2 * k <= n) {
    int child = 2 * k;
    // The right child on equal f.
    if (child + 1 <= n &&
        m_open[static_cast<size_t>(child + 1)]->f <= m_open[static_cast<size_t>(child)]->f) {
      child += 1;
    }
    if (m_open[static_cast<size_t>(child)]->f >= m_open[static_cast<size_t>(k)]->f) {
      break;
    }
    swap(k, child);
    k = child;
  }
}

// Removes the root: the last slot moves into slot 1 and sifts down. The removed root's heapIndex
// is cleared; findPath has already marked it closed.
void TKAstar::removeFromOpen() {
  const size_t last = m_open.size() - 1;
  if (last < 1) {
    return;
  }
  m_open[1]->heapIndex = 0;
  if (last > 1) {
    m_open[1] = m_open[last];
    m_open[1]->heapIndex = 1;
  }
  m_open.pop_back();
  // With one item left, no sift is needed.
  if (m_open.size() > 2) {
    siftDown(1);
  }
}

// The goal is the cell closed last.
void TKAstar::getPath() { buildPathFrom(m_closed.back()); }

void TKAstar::buildPathFrom(TKAstarItem* last) {
  std::vector<TKAstarItem*> reversed;
  reversed.push_back(last);
  TKAstarItem* item = last;
  // Only the start has g 0; the guard bounds a corrupt chain.
  while (item->g != 0 && reversed.size() <= m_closed.size()) {
    item = m_closed[static_cast<size_t>(item->parent)];
    reversed.push_back(item);
  }
  // Reversing puts the start first, and addObject makes the array retain each item.
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
    m_path->addObject(*it);
  }
}

}  // namespace TillKeep
