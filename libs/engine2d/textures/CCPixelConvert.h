#pragma once
// Texture pixel formats and the conversions from decoded 8-bit RGBA/RGB
// pixels into the packed formats uploaded to GL.

#include <cstddef>
#include <cstdint>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Pixel formats of a texture. The 16-bit packed formats hold one native-order
/// word per pixel, as GL expects for its packed types.
typedef enum {
  kCCTexture2DPixelFormat_RGBA8888 = 0,
  kCCTexture2DPixelFormat_RGB888 = 1,
  kCCTexture2DPixelFormat_RGB565 = 2,
  kCCTexture2DPixelFormat_A8 = 3,
  kCCTexture2DPixelFormat_I8 = 4,
  kCCTexture2DPixelFormat_AI88 = 5,
  kCCTexture2DPixelFormat_RGBA4444 = 6,
  kCCTexture2DPixelFormat_RGB5A1 = 7,
  kCCTexture2DPixelFormat_PVRTC4 = 8,
  kCCTexture2DPixelFormat_PVRTC2 = 9,

  kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

// Each conversion reads `pixels` source pixels (4 bytes R, G, B, A, or 3 bytes
// R, G, B for the RGB888 sources) and writes `pixels` output pixels. Source
// and destination must not overlap.

/// ((R >> 4) << 12) | ((G >> 4) << 8) | ((B >> 4) << 4) | (A >> 4)
void ccConvertRGBA8888ToRGBA4444(const unsigned char* in, size_t pixels, uint16_t* out);
/// ((R >> 3) << 11) | ((G >> 3) << 6) | ((B >> 3) << 1) | (A >> 7)
void ccConvertRGBA8888ToRGB5A1(const unsigned char* in, size_t pixels, uint16_t* out);
/// ((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3); alpha is dropped.
void ccConvertRGBA8888ToRGB565(const unsigned char* in, size_t pixels, uint16_t* out);
/// As above from 3-byte RGB pixels.
void ccConvertRGB888ToRGB565(const unsigned char* in, size_t pixels, uint16_t* out);
/// One byte per pixel: the alpha.
void ccConvertRGBA8888ToA8(const unsigned char* in, size_t pixels, unsigned char* out);
/// Three bytes per pixel: R, G, B; alpha is dropped.
void ccConvertRGBA8888ToRGB888(const unsigned char* in, size_t pixels, unsigned char* out);

NS_CC_END
