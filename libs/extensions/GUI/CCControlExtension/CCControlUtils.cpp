/*
 * Computes the bounding rectangle of two rectangles from the smaller minimum and the larger
 * maximum edges.
 */
#include "GUI/CCControlExtension/CCControlUtils.h"

#include <algorithm>

NS_CC_EXT_BEGIN

using ::engine2d::CCRect;

CCRect CCControlUtils::CCRectUnion(const CCRect& src1, const CCRect& src2) {
  const float x1 = std::min(src1.getMinX(), src2.getMinX());
  const float y1 = std::min(src1.getMinY(), src2.getMinY());
  const float x2 = std::max(src1.getMaxX(), src2.getMaxX());
  const float y2 = std::max(src1.getMaxY(), src2.getMaxY());
  // For example, (0, 0, 10, 10) and (5, 5, 10, 10) give (0, 0, 15, 15).
  return CCRect(x1, y1, x2 - x1, y2 - y1);
}

NS_CC_EXT_END
