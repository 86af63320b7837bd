#pragma once
// Layout positions and scales of a given type turned into points.

#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/// Position types of a layout file.
enum {
  kCCBPositionTypeRelativeBottomLeft = 0,
  kCCBPositionTypeRelativeTopLeft = 1,
  kCCBPositionTypeRelativeTopRight = 2,
  kCCBPositionTypeRelativeBottomRight = 3,
  kCCBPositionTypePercent = 4,
  kCCBPositionTypeMultiplyResolution = 5,
};

/// Size types of a layout file.
enum {
  kCCBSizeTypeAbsolute = 0,
  kCCBSizeTypePercent = 1,
  kCCBSizeTypeRelativeContainer = 2,
  kCCBSizeTypeHorizontalPercent = 3,
  kCCBSizeTypeVerticalPercent = 4,
  kCCBSizeTypeMultiplyResolution = 5,
};

/// Scale types of a layout file.
enum {
  kCCBScaleTypeAbsolute = 0,
  kCCBScaleTypeMultiplyResolution = 1,
};

/// The point of layout position `pt` of position type `type` inside a
/// container of `containerSize`; (0, 0) for an unknown type. Percentages are
/// truncated toward zero. `propName` is not used.
::engine2d::CCPoint getAbsolutePosition(const ::engine2d::CCPoint& pt, int type,
                                        const ::engine2d::CCSize& containerSize,
                                        const char* propName);

/// Sets the node's scale x then scale y; type 1 multiplies both by the
/// resolution scale. `propName` is not used.
void setRelativeScale(::engine2d::CCNode* pNode, float fScaleX, float fScaleY, int type,
                      const char* propName);

NS_CC_EXT_END
