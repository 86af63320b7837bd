/*
 * Converts layout positions and scales into node values, using the container size and the reader's
 * resolution scale.
 */
#include "CCBReader/CCBHelpers.h"

#include <cmath>

#include "CCBReader/CCBReader.h"

NS_CC_EXT_BEGIN

using ::engine2d::CCPoint;
using ::engine2d::CCSize;

CCPoint getAbsolutePosition(const CCPoint& pt, int type, const CCSize& containerSize,
                            const char* propName) {
  CC_UNUSED_PARAM(propName);
  const float w = containerSize.width;
  const float h = containerSize.height;
  // Each corner type measures from its own corner. For example, with a container 480 high, a
  // top-left point (10, 30) becomes (10, 450).
  switch (type) {
    case kCCBPositionTypeRelativeBottomLeft:
      return pt;
    case kCCBPositionTypeRelativeTopLeft:
      return CCPoint(pt.x, h - pt.y);
    case kCCBPositionTypeRelativeTopRight:
      return CCPoint(w - pt.x, h - pt.y);
    case kCCBPositionTypeRelativeBottomRight:
      return CCPoint(w - pt.x, pt.y);
    case kCCBPositionTypePercent:
      // With a container 320 wide, x = 33.3 percent gives 106.56, which is truncated to 106.
      return CCPoint(std::trunc(w * pt.x / 100.0f), std::trunc(h * pt.y / 100.0f));
    case kCCBPositionTypeMultiplyResolution: {
      const float scale = CCBReader::getResolutionScale();
      return CCPoint(pt.x * scale, pt.y * scale);
    }
    default:
      return CCPoint(0.0f, 0.0f);
  }
}

void setRelativeScale(::engine2d::CCNode* pNode, float fScaleX, float fScaleY, int type,
                      const char* propName) {
  CC_UNUSED_PARAM(propName);
  // A null node is ignored, so no scale is applied.
  if (pNode == nullptr) {
    return;
  }
  // Only the resolution type is multiplied. Every other type sets the given scales unchanged.
  if (type == kCCBScaleTypeMultiplyResolution) {
    const float scale = CCBReader::getResolutionScale();
    fScaleX *= scale;
    fScaleY *= scale;
  }
  pNode->setScaleX(fScaleX);
  pNode->setScaleY(fScaleY);
}

NS_CC_EXT_END
