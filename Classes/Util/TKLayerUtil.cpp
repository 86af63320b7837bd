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
  m_pointOf.resize(n);
  m_leafOf.resize(n);
  m_tree.clear();
  m_tree.reserve(static_cast<size_t>(n) + 1);
  m_tree.push_back(KdNode());
  build(0, 0, n, 0, -1);
  for (int i = 0; i < n; ++i) {
    if (m_points[m_pointOf[i]].index >= 0) {
      place(i);
    }
  }
}

void TKLayerUtil::place(int start) {
  // The recursive walk, with an explicit stack: a long row of views would
  // otherwise recurse as deep as the row is long.
  remove(start);
  m_stack.clear();
  m_stack.push_back(start);
  while (!m_stack.empty()) {
    const int e = m_stack.back();
    const int behind = highestBelow(m_frontX[e], m_frontY[e]);
    if (behind >= 0) {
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

// Node `id` is reserved by the caller; the two children of a node are
// reserved together, so the second always follows the first.
void TKLayerUtil::build(int id, int begin, int end, int depth, int parent) {
  constexpr int kLeafSize = 8;
  m_tree[id].begin = begin;
  m_tree[id].end = end;
  m_tree[id].parent = parent;
  m_tree[id].left = -1;
  if (end - begin > kLeafSize) {
    const int mid = begin + (end - begin) / 2;
    if (depth % 2 == 0) {
      std::nth_element(m_points.begin() + begin, m_points.begin() + mid, m_points.begin() + end,
                       [](const KdPoint& a, const KdPoint& b) { return a.x < b.x; });
    } else {
      std::nth_element(m_points.begin() + begin, m_points.begin() + mid, m_points.begin() + end,
                       [](const KdPoint& a, const KdPoint& b) { return a.y < b.y; });
    }
    const int left = static_cast<int>(m_tree.size());
    m_tree.resize(m_tree.size() + 2);
    m_tree[id].left = left;
    build(left, begin, mid, depth + 1, id);
    build(left + 1, mid, end, depth + 1, id);
  } else {
    for (int k = begin; k < end; ++k) {
      m_pointOf[m_points[k].index] = k;
      m_leafOf[m_points[k].index] = id;
    }
  }
  refresh(m_tree[id]);
}

bool TKLayerUtil::refresh(KdNode& node) {
  int highest = -1;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  auto take = [&](int h, int x0, int y0, int x1, int y1) {
    if (highest < 0) {
      minX = x0, minY = y0, maxX = x1, maxY = y1;
    } else {
      minX = std::min(minX, x0), minY = std::min(minY, y0);
      maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    }
    highest = std::max(highest, h);
  };
  if (node.left < 0) {
    for (int k = node.begin; k < node.end; ++k) {
      const KdPoint& p = m_points[k];
      if (p.index >= 0) {
        take(p.index, p.x, p.y, p.x, p.y);
      }
    }
  } else {
    for (int c = node.left; c <= node.left + 1; ++c) {
      const KdNode& child = m_tree[c];
      if (child.highest >= 0) {
        take(child.highest, child.minX, child.minY, child.maxX, child.maxY);
      }
    }
  }
  if (highest < 0) {
    minX = minY = maxX = maxY = 0;
  }
  const bool changed = highest != node.highest || minX != node.minX || minY != node.minY ||
                       maxX != node.maxX || maxY != node.maxY;
  node.highest = highest;
  node.minX = minX, node.minY = minY, node.maxX = maxX, node.maxY = maxY;
  return changed;
}

int TKLayerUtil::highestBelow(int64_t x, int64_t y) {
  int best = -1;
  if (m_tree.empty()) {
    return best;
  }
  m_search.clear();
  m_search.push_back(0);
  while (!m_search.empty()) {
    const KdNode& node = m_tree[m_search.back()];
    m_search.pop_back();
    if (node.highest <= best || node.minX >= x || node.minY >= y) {
      continue;
    }
    if (node.maxX < x && node.maxY < y) {
      best = node.highest;  // every live corner of the node lies in the quadrant
      continue;
    }
    if (node.left < 0) {
      for (int k = node.begin; k < node.end; ++k) {
        const KdPoint& p = m_points[k];
        if (p.index > best && p.x < x && p.y < y) {
          best = p.index;
        }
      }
      continue;
    }
    // The child that may hold the higher index is visited first: the other
    // is then often pruned by the answer found there.
    const int a = node.left;
    const int b = node.left + 1;
    if (m_tree[a].highest > m_tree[b].highest) {
      m_search.push_back(b);
      m_search.push_back(a);
    } else {
      m_search.push_back(a);
      m_search.push_back(b);
    }
  }
  return best;
}

void TKLayerUtil::remove(int index) {
  m_points[m_pointOf[index]].index = -1;
  // A node whose live box and highest index stay the same leaves its
  // ancestors unchanged too.
  for (int id = m_leafOf[index]; id >= 0 && refresh(m_tree[id]); id = m_tree[id].parent) {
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
