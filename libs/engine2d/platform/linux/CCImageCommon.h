#pragma once
// Limits shared by the image decoders.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
namespace image_detail {

/// Largest width or height of a decoded image (sizes are kept as 16 bits).
constexpr unsigned long long kMaxImageSide = 65535;

/// Whether an image of this size may be decoded: both sides from 1 to
/// kMaxImageSide and at most CCImage::kMaxPixels pixels in all. A refusal
/// is logged.
bool dimensionsAllowed(unsigned long long width, unsigned long long height);

/// Most bytes a decoder library may allocate in one piece for metadata
/// (libpng's ancillary chunks, decompressed text and profiles): untrusted
/// length fields must not claim more.
constexpr unsigned long kMaxChunkBytes = 8ul * 1024 * 1024;

/// Most bytes a decoder library may hold for one image besides the pixels
/// the engine allocates: `bytesPerPixel` per allowed pixel plus
/// kMaxChunkBytes (libjpeg's coefficient buffers, libtiff's strips).
unsigned long long decoderMemoryLimit(unsigned int bytesPerPixel);

}  // namespace image_detail
NS_CC_END
