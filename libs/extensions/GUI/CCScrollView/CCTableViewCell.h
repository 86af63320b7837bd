#pragma once
// A row of a table view; its object id is its index.

#include "GUI/CCScrollView/CCSorting.h"
#include "base_nodes/CCNode.h"

NS_CC_EXT_BEGIN

class CCTableViewCell : public ::engine2d::CCNode, public CCSortableObject {
 public:
  CCTableViewCell() : m_uIdx(0) {}

  /// The index of the row the cell shows.
  unsigned int getIdx() { return m_uIdx; }
  void setIdx(unsigned int uIdx) { m_uIdx = uIdx; }
  /// Marks the cell unused: the index becomes -1.
  void reset() { m_uIdx = 0xFFFFFFFFu; }

  void setObjectID(unsigned int uIdx) override { m_uIdx = uIdx; }
  unsigned int getObjectID() override { return m_uIdx; }

 private:
  unsigned int m_uIdx;
};

NS_CC_EXT_END
