#include "Util/TKLayerUtil.h"

#include <algorithm>

#include "Model/TKEntity.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoEntity.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCRect;

namespace TillKeep {

namespace {

// The "grid" size of the first row the model has, as stored (not turned).
void storedGridSize(TKEntity* model, int& width, int& height) {
  if (model->buildingRow != nullptr) {
    width = model->buildingRow->gridWidth;
    height = model->buildingRow->gridHeight;
  } else if (model->garbageRow != nullptr) {
    width = model->garbageRow->gridWidth;
    height = model->garbageRow->gridHeight;
  } else if (model->activityGarbageRow != nullptr) {
    width = model->activityGarbageRow->gridWidth;
    height = model->activityGarbageRow->gridHeight;
  } else {
    width = 1;
    height = 1;
  }
}

}  // namespace

TKLayerUtil* TKLayerUtil::shared() {
  static TKLayerUtil* s_instance = new TKLayerUtil();
  return s_instance;
}

void TKLayerUtil::renderScene(CCNode* layer) {
  m_nextDepth = 0;
  if (layer == nullptr) {
    return;
  }
  CCArray* children = layer->getChildren();
  m_nodes.clear();
  const unsigned int count = children != nullptr ? children->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
    if (node == nullptr) {
      break;
    }
    m_nodes.push_back(node);
  }
  const int n = static_cast<int>(m_nodes.size());
  if (n == 0) {
    return;
  }
  m_points.resize(n);
  m_frontX.resize(n);
  m_frontY.resize(n);
  for (int i = 0; i < n; ++i) {
    TKRect rect(1, 1, 1, 1);
    if (auto* view = dynamic_cast<TKIsoEntity*>(m_nodes[i])) {
      view->getIsoRect(rect);
    }
    m_points[i] = KdPoint{rect.x, rect.y, i};
    m_frontX[i] = static_cast<int64_t>(rect.x) + rect.width;
    m_frontY[i] = static_cast<int64_t>(rect.y) + rect.height;
  }
  sortAlongCurve();
  build();
  for (int i = 0; i < n; ++i) {
    if (m_points[m_pointOf[i]].index >= 0) {
      place(i);
    }
  }
}

void TKLayerUtil::place(int start) {
  // The recursive walk, with an explicit stack: a long row of views would
  // otherwise recurse as deep as the row is long.
  //
  // When a view is entered, the views behind it not entered yet are listed
  // once, highest child index first, and then taken in turn, skipping those
  // a walk from an earlier one entered meanwhile. That is the walk over the
  // whole behind list: the views the list lacks were entered already. On a
  // farm the list is short: the walk peels the farm from the back, and what
  // lies behind a view it reaches has mostly been entered. Where it is long
  // (a long row entered in an unlucky order would list nearly the whole row
  // at every step), the view asks the index for the highest live index
  // behind it at each step instead, which costs the same at every size of
  // the list.
  remove(start);
  m_frames.clear();
  m_behind.clear();
  enter(start);
  while (!m_frames.empty()) {
    Frame& frame = m_frames.back();
    if (frame.asking) {
      const int j = highestBelow(m_frontX[frame.view], m_frontY[frame.view]);
      if (j >= 0) {
        remove(j);
        enter(j);  // may move `frame`
        continue;
      }
    } else if (frame.next < frame.end) {
      const int j = m_behind[frame.next++];
      if (m_points[m_pointOf[j]].index >= 0) {
        remove(j);
        enter(j);  // may move `frame`
      }
      continue;
    }
    const int e = frame.view;
    m_behind.resize(frame.begin);
    m_frames.pop_back();
    CCNode* node = m_nodes[e];
    if (node->getZOrder() != m_nextDepth) {
      node->setZOrder(m_nextDepth);
      node->setOrderOfArrival(static_cast<unsigned int>(m_nextDepth));
    }
    ++m_nextDepth;
  }
}

void TKLayerUtil::enter(int view) {
  const int begin = static_cast<int>(m_behind.size());
  if (!listBehind(m_frontX[view], m_frontY[view], begin + kLongList)) {
    m_behind.resize(begin);
    m_frames.push_back(Frame{view, begin, begin, begin, true});
    return;
  }
  const int end = static_cast<int>(m_behind.size());
  // Highest index first; the lists are short, so an insertion sort.
  int* list = m_behind.data();
  for (int i = begin + 1; i < end; ++i) {
    const int value = list[i];
    int j = i;
    for (; j > begin && list[j - 1] < value; --j) {
      list[j] = list[j - 1];
    }
    list[j] = value;
  }
  m_frames.push_back(Frame{view, begin, begin, end, false});
}

namespace {

// Spreads the low 16 bits of v to the even bits.
uint32_t spread16(uint32_t v) {
  v &= 0xFFFF;
  v = (v | (v << 8)) & 0x00FF00FF;
  v = (v | (v << 4)) & 0x0F0F0F0F;
  v = (v | (v << 2)) & 0x33333333;
  v = (v | (v << 1)) & 0x55555555;
  return v;
}

uint64_t spread32(uint64_t v) {
  v &= 0xFFFFFFFFull;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
  v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
  v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Full;
  v = (v | (v << 2)) & 0x3333333333333333ull;
  v = (v | (v << 1)) & 0x5555555555555555ull;
  return v;
}

}  // namespace

// Orders the corners along a Z curve over the grid, so that every run of the
// order covers a compact patch of the farm: the tree's nodes are runs.
void TKLayerUtil::sortAlongCurve() {
  const size_t n = m_points.size();
  int minX = m_points[0].x, minY = m_points[0].y, maxX = minX, maxY = minY;
  for (const KdPoint& p : m_points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int64_t spanX = static_cast<int64_t>(maxX) - minX;
  const int64_t spanY = static_cast<int64_t>(maxY) - minY;
  if (spanX >= 65536 || spanY >= 65536) {
    // Far-flung cells: 64-bit keys and a comparison sort.
    m_keys.clear();
    std::vector<std::pair<uint64_t, KdPoint>> keyed(n);
    for (size_t i = 0; i < n; ++i) {
      const KdPoint& p = m_points[i];
      keyed[i] = {spread32(static_cast<uint64_t>(static_cast<int64_t>(p.x) - minX)) |
                      (spread32(static_cast<uint64_t>(static_cast<int64_t>(p.y) - minY)) << 1),
                  p};
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < n; ++i) m_points[i] = keyed[i].second;
    return;
  }
  // A farm: 32-bit keys, sorted by radix, a byte at a time.
  m_keys.resize(n);
  m_keysTmp.resize(n);
  m_pointsTmp.resize(n);
  for (size_t i = 0; i < n; ++i) {
    m_keys[i] = spread16(static_cast<uint32_t>(m_points[i].x - minX)) |
                (spread16(static_cast<uint32_t>(m_points[i].y - minY)) << 1);
  }
  for (int shift = 0; shift < 32; shift += 8) {
    size_t counts[257] = {};
    for (size_t i = 0; i < n; ++i) ++counts[((m_keys[i] >> shift) & 0xFF) + 1];
    if (counts[1] == n) continue;  // every key has 0 in this byte
    for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
    for (size_t i = 0; i < n; ++i) {
      const size_t to = counts[(m_keys[i] >> shift) & 0xFF]++;
      m_keysTmp[to] = m_keys[i];
      m_pointsTmp[to] = m_points[i];
    }
    m_keys.swap(m_keysTmp);
    m_points.swap(m_pointsTmp);
  }
}

// The tree is implicit: node 1 is the root, node v has the children 2v and
// 2v + 1, and leaf L + k (L leaves, a power of two) holds the corners
// kLeafSize k ... kLeafSize (k + 1) - 1 of the curve order.
void TKLayerUtil::build() {
  const int n = static_cast<int>(m_points.size());
  const int needed = (n + kLeafSize - 1) / kLeafSize;
  m_leaves = 1;
  while (m_leaves < needed) {
    m_leaves <<= 1;
  }
  m_boxes.assign(2 * static_cast<size_t>(m_leaves), Box{0, 0, 0, 0, -1});
  m_pointOf.resize(n);
  for (int k = 0; k < n; ++k) {
    m_pointOf[m_points[k].index] = k;
  }
  for (int leaf = 0; leaf < needed; ++leaf) {
    refreshLeaf(m_leaves + leaf);
  }
  for (int v = m_leaves - 1; v >= 1; --v) {
    refreshInner(v);
  }
}

bool TKLayerUtil::refreshLeaf(int v) {
  const int begin = (v - m_leaves) * kLeafSize;
  const int end = std::min(begin + kLeafSize, static_cast<int>(m_points.size()));
  Box box{0, 0, 0, 0, -1};
  for (int k = begin; k < end; ++k) {
    const KdPoint& p = m_points[k];
    if (p.index < 0) {
      continue;
    }
    if (box.highest < 0) {
      box = Box{p.x, p.y, p.x, p.y, p.index};
    } else {
      box.minX = std::min(box.minX, p.x), box.minY = std::min(box.minY, p.y);
      box.maxX = std::max(box.maxX, p.x), box.maxY = std::max(box.maxY, p.y);
      box.highest = std::max(box.highest, p.index);
    }
  }
  return store(v, box);
}

bool TKLayerUtil::refreshInner(int v) {
  const Box& a = m_boxes[2 * v];
  const Box& b = m_boxes[2 * v + 1];
  Box box;
  if (a.highest < 0) {
    box = b;
  } else if (b.highest < 0) {
    box = a;
  } else {
    box = Box{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
              std::max(a.maxY, b.maxY), std::max(a.highest, b.highest)};
  }
  return store(v, box);
}

bool TKLayerUtil::store(int v, const Box& box) {
  Box& old = m_boxes[v];
  const bool changed = box.highest != old.highest || box.minX != old.minX ||
                       box.minY != old.minY || box.maxX != old.maxX || box.maxY != old.maxY;
  old = box;
  return changed;
}

bool TKLayerUtil::listBehind(int64_t x, int64_t y, int limit) {
  int stack[64];
  int top = 0;
  stack[top++] = 1;
  while (top > 0) {
    const int v = stack[--top];
    const Box& box = m_boxes[v];
    if (box.highest < 0 || box.minX >= x || box.minY >= y) {
      continue;  // nothing live, or nothing live in the quadrant
    }
    if (v >= m_leaves) {
      const int begin = (v - m_leaves) * kLeafSize;
      const int end = std::min(begin + kLeafSize, static_cast<int>(m_points.size()));
      for (int k = begin; k < end; ++k) {
        const KdPoint& p = m_points[k];
        if (p.index >= 0 && p.x < x && p.y < y) {
          if (static_cast<int>(m_behind.size()) >= limit) {
            return false;
          }
          m_behind.push_back(p.index);
        }
      }
      continue;
    }
    stack[top++] = 2 * v;
    stack[top++] = 2 * v + 1;
  }
  return true;
}

int TKLayerUtil::highestBelow(int64_t x, int64_t y) const {
  int best = -1;
  int stack[64];
  int top = 0;
  stack[top++] = 1;
  while (top > 0) {
    const int v = stack[--top];
    const Box& box = m_boxes[v];
    if (box.highest <= best || box.minX >= x || box.minY >= y) {
      continue;
    }
    if (box.maxX < x && box.maxY < y) {
      best = box.highest;  // every live corner of the node lies in the quadrant
      continue;
    }
    if (v >= m_leaves) {
      const int begin = (v - m_leaves) * kLeafSize;
      const int end = std::min(begin + kLeafSize, static_cast<int>(m_points.size()));
      for (int k = begin; k < end; ++k) {
        const KdPoint& p = m_points[k];
        if (p.index > best && p.x < x && p.y < y) {
          best = p.index;
        }
      }
      continue;
    }
    // The child that may hold the higher index is visited first: the other
    // is then often pruned by the answer found there.
    if (m_boxes[2 * v].highest > m_boxes[2 * v + 1].highest) {
      stack[top++] = 2 * v + 1;
      stack[top++] = 2 * v;
    } else {
      stack[top++] = 2 * v;
      stack[top++] = 2 * v + 1;
    }
  }
  return best;
}

void TKLayerUtil::remove(int index) {
  const int k = m_pointOf[index];
  m_points[k].index = -1;
  // A node whose live box and highest index stay the same leaves its
  // ancestors unchanged too.
  int v = m_leaves + k / kLeafSize;
  if (!refreshLeaf(v)) {
    return;
  }
  for (v >>= 1; v >= 1 && refreshInner(v); v >>= 1) {
  }
}

void TKLayerUtil::renderScene(CCNode* layer, TKIsoEntity* view) {
  if (layer == nullptr || view == nullptr) {
    return;
  }
  const CCRect box = view->getBoundBox();
  CCArray* children = layer->getChildren();
  const unsigned int count = children != nullptr ? children->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) {
      break;
    }
    auto* other = dynamic_cast<TKIsoEntity*>(child);
    if (other == nullptr || other == view) {
      continue;
    }
    TKEntity* model = other->getModel();
    if (model == nullptr) {
      return;
    }
    if (!other->getBoundBox().intersectsRect(box)) {
      continue;
    }
    const GridPoint own = TKMap::openGlToGrid(view->getPosition());
    const GridPoint cell = TKMap::openGlToGrid(other->getPosition());
    int width = 1;
    int height = 1;
    storedGridSize(model, width, height);
    const int z = view->getZOrder();
    const int otherZ = other->getZOrder();
    if (static_cast<int64_t>(own.x) < static_cast<int64_t>(cell.x) + width &&
        static_cast<int64_t>(own.y) < static_cast<int64_t>(cell.y) + height) {
      if (z >= otherZ) {
        view->setZOrder(otherZ - 1);
      }
    } else if (z < otherZ) {
      view->setZOrder(otherZ);
    }
  }
}

}  // namespace TillKeep
