#pragma once
// Drawing order of the map-object views on the farm's building layer.
//
// A view whose footprint lies further back on the grid is drawn before the
// views in front of it. Footprint j lies behind footprint i when
//   j.x < i.x + i.width  and  j.y < i.y + i.height.
// The relation is not symmetric, and for overlapping footprints both
// directions hold.
//
// The full sort numbers the views 0, 1, 2, ... in depth-first post-order:
// the children are walked in child order; a view not numbered yet is
// entered, and from it every view lying behind it that was not entered yet,
// highest child index first, recursively; a view is numbered when all the
// views behind it are done. Where two footprints lie behind each other the
// walk breaks the cycle: the view reached first ends in front.
//
// The walk lists only the views behind a view that were not entered yet,
// when it enters it, from an index over the footprints' corners; on a farm
// those lists are short and come from a few nodes near the quadrant's
// corner, so the sort costs far less than the n squared pair tests of full
// behind lists.
//
// The single-object pass fixes one view's order against the views whose
// screen boxes overlap its own, after it was added or moved.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKLayerUtil {
 public:
  /// The single instance, made at the first call and never freed.
  static TKLayerUtil* shared();

  /// Gives every child of the layer (all map-object views) a new z-order by
  /// the full sort; a view whose z-order is already right is not touched, a
  /// renumbered one also gets the number as its order of arrival. A child
  /// that is not a map-object view counts as a 1 x 1 footprint at (1, 1).
  void renderScene(engine2d::CCNode* layer);
  /// Moves one view's z-order against the children of the layer whose
  /// screen boxes intersect its own: below a view it lies behind, else not
  /// below it.
  void renderScene(engine2d::CCNode* layer, TKIsoEntity* view);

  /// The next depth value the full sort hands out (the number of views of
  /// the last full sort).
  int getNextDepth() const { return m_nextDepth; }

 private:
  TKLayerUtil() = default;

  // The full sort's walk from child `start` (which is not entered yet).
  void place(int start);

  // The index over the footprints' corners (x, y): a binary tree over the
  // corners in Z-curve order (so that each node covers a compact patch of
  // the grid) whose every node keeps, of its children not entered yet, the
  // box of their corners and the highest child index. Entering a view
  // updates the path from its leaf up; a question visits only nodes that
  // can still hold a better answer.
  static constexpr int kLeafSize = 8;
  struct Box {
    int minX, minY, maxX, maxY;
    int highest;  // highest live child index, -1 when none
  };
  struct KdPoint {
    int x, y;
    int index;  // child index, -1 once entered
  };
  void sortAlongCurve();
  void build();
  bool refreshLeaf(int node);
  bool refreshInner(int node);
  bool store(int node, const Box& box);
  // Appends to m_behind the live children whose corner lies below and left
  // of (x, y); false (and stops) once m_behind would grow past `limit`.
  bool listBehind(int64_t x, int64_t y, int limit);
  // The highest live child index whose corner lies below and left of
  // (x, y); -1 when none.
  int highestBelow(int64_t x, int64_t y) const;
  // A list longer than this is not made: the view asks step by step.
  static constexpr int kLongList = 48;
  // Enters a view: lists what lies behind it and opens its frame.
  void enter(int view);
  void remove(int index);

  int m_nextDepth = 0;

  // Scratch of the full sort, kept between sorts to spare allocations.
  std::vector<engine2d::CCNode*> m_nodes;
  std::vector<int64_t> m_frontX;   // x + width per child
  std::vector<int64_t> m_frontY;   // y + height per child
  struct Frame {
    int view;
    int begin;  // its behind list: m_behind[begin, end)
    int next;
    int end;
    bool asking;  // no list: asks the index for the next view behind it
  };
  std::vector<Frame> m_frames;
  std::vector<int> m_behind;
  std::vector<KdPoint> m_points;   // corners in curve order
  std::vector<KdPoint> m_pointsTmp;
  std::vector<uint32_t> m_keys, m_keysTmp;
  std::vector<int> m_pointOf;      // position in m_points per child
  std::vector<Box> m_boxes;        // per node of the implicit tree
  int m_leaves = 0;
};

}  // namespace TillKeep
