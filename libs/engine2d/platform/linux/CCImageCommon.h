#pragma once
// Limits shared by the image decoders.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
namespace image_detail {

/// Largest width or height of a decoded image (sizes are kept as 16 bits).
constexpr unsigned long long kMaxImageSide = 65535;

/// Whether an image of this size may be decoded: both sides from 1 to
/// kMaxImageSide and at most CCImage::kMaxPixels pixels in all.
bool dimensionsAllowed(unsigned long long width, unsigned long long height);

}  // namespace image_detail
NS_CC_END
