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

int depthOf(int node) {
  int depth = 0;
  while (node > 1) {
    node >>= 1;
    ++depth;
  }
  return depth;
}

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

size_t TKLayerUtil::offsetOf(int node) const {
  const int depth = depthOf(node);
  const int capacity = m_leaves >> depth;
  return static_cast<size_t>(depth) * static_cast<size_t>(m_leaves) +
         static_cast<size_t>(node - (1 << depth)) * static_cast<size_t>(capacity);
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
  m_corner.resize(n);
  m_frontX.resize(n);
  m_frontY.resize(n);
  for (int i = 0; i < n; ++i) {
    TKRect rect(1, 1, 1, 1);
    if (auto* view = dynamic_cast<TKIsoEntity*>(m_nodes[i])) {
      view->getIsoRect(rect);
    }
    m_corner[i] = Corner{rect.x, rect.y};
    m_frontX[i] = static_cast<int64_t>(rect.x) + rect.width;
    m_frontY[i] = static_cast<int64_t>(rect.y) + rect.height;
  }
  buildIndex();
  m_entered.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    if (m_entered[i] == 0) {
      place(i);
    }
  }
}

void TKLayerUtil::place(int start) {
  // The recursive walk, with an explicit stack: a long row of views would
  // otherwise recurse as deep as the row is long.
  m_entered[start] = 1;
  remove(start);
  m_stack.clear();
  m_stack.push_back(start);
  while (!m_stack.empty()) {
    const int e = m_stack.back();
    const int behind = highestBelow(m_frontX[e], m_frontY[e]);
    if (behind >= 0) {
      m_entered[behind] = 1;
      remove(behind);
      m_stack.push_back(behind);
      continue;
    }
    m_stack.pop_back();
    CCNode* node = m_nodes[e];
    if (node->getZOrder() != m_nextDepth) {
      node->setZOrder(m_nextDepth);
      node->setOrderOfArrival(static_cast<unsigned int>(m_nextDepth));
    }
    ++m_nextDepth;
  }
}

void TKLayerUtil::buildIndex() {
  const int n = static_cast<int>(m_nodes.size());
  m_leaves = 1;
  m_levels = 1;
  while (m_leaves < n) {
    m_leaves <<= 1;
    ++m_levels;
  }
  m_stairs.resize(static_cast<size_t>(m_leaves) * static_cast<size_t>(m_levels));
  m_stairSize.assign(2 * static_cast<size_t>(m_leaves), 0);
  for (int i = 0; i < n; ++i) {
    const int leaf = m_leaves + i;
    m_stairs[offsetOf(leaf)] = m_corner[i];
    m_stairSize[leaf] = 1;
  }
  for (int node = m_leaves - 1; node >= 1; --node) {
    mergeStairs(node);
  }
}

void TKLayerUtil::mergeStairs(int node) {
  const Corner* a = &m_stairs[offsetOf(2 * node)];
  const Corner* b = &m_stairs[offsetOf(2 * node + 1)];
  const int na = m_stairSize[2 * node];
  const int nb = m_stairSize[2 * node + 1];
  Corner* out = &m_stairs[offsetOf(node)];
  int i = 0;
  int j = 0;
  int k = 0;
  bool any = false;
  int lowest = 0;
  while (i < na || j < nb) {
    Corner c;
    if (j >= nb ||
        (i < na && (a[i].x < b[j].x || (a[i].x == b[j].x && a[i].y <= b[j].y)))) {
      c = a[i++];
    } else {
      c = b[j++];
    }
    if (!any || c.y < lowest) {
      out[k++] = c;
      lowest = c.y;
      any = true;
    }
  }
  m_stairSize[node] = k;
}

bool TKLayerUtil::anyBelow(int node, int64_t x, int64_t y) const {
  const int size = m_stairSize[node];
  if (size == 0) {
    return false;
  }
  const Corner* stair = &m_stairs[offsetOf(node)];
  // The last corner left of x is also the lowest of those left of x.
  int lo = 0;
  int hi = size;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (stair[mid].x < x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo > 0 && stair[lo - 1].y < y;
}

int TKLayerUtil::highestBelow(int64_t x, int64_t y) const {
  if (!anyBelow(1, x, y)) {
    return -1;
  }
  int node = 1;
  while (node < m_leaves) {
    node = anyBelow(2 * node + 1, x, y) ? 2 * node + 1 : 2 * node;
  }
  return node - m_leaves;
}

void TKLayerUtil::remove(int index) {
  const Corner gone = m_corner[index];
  int node = m_leaves + index;
  m_stairSize[node] = 0;
  for (node >>= 1; node >= 1; node >>= 1) {
    // A node whose staircase does not hold the corner keeps it unchanged,
    // and so do all the nodes above it.
    const Corner* stair = &m_stairs[offsetOf(node)];
    const int size = m_stairSize[node];
    bool held = false;
    for (int k = 0; k < size && stair[k].x <= gone.x; ++k) {
      if (stair[k].x == gone.x) {
        held = stair[k].y == gone.y;
        break;
      }
    }
    if (!held) {
      break;
    }
    mergeStairs(node);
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
