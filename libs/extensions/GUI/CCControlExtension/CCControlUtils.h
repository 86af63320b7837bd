#pragma once
// Small geometry helpers of the controls.

#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCControlUtils {
 public:
  /// The smallest rectangle that holds both.
  static ::engine2d::CCRect CCRectUnion(const ::engine2d::CCRect& src1,
                                        const ::engine2d::CCRect& src2);
};

NS_CC_EXT_END
