/*
 * Packs 8-bit RGBA or RGB pixels into the smaller layouts GL uploads, one output pixel per source
 * pixel. Each channel keeps its top bits by a right shift and is moved into its field of a
 * native-order 16-bit word, or single bytes are copied out as they are.
 */
#include "textures/CCPixelConvert.h"

NS_CC_BEGIN

void ccConvertRGBA8888ToRGBA4444(const unsigned char* in, size_t pixels, uint16_t* out) {
  for (size_t i = 0; i < pixels; ++i, in += 4) {
    out[i] = static_cast<uint16_t>(((in[0] >> 4) << 12) | ((in[1] >> 4) << 8) |
                                   ((in[2] >> 4) << 4) | (in[3] >> 4));
  }
}

void ccConvertRGBA8888ToRGB5A1(const unsigned char* in, size_t pixels, uint16_t* out) {
  for (size_t i = 0; i < pixels; ++i, in += 4) {
    // Five bits each for R, G and B sit above one alpha bit, so alpha 128 to 255 gives 1 and alpha
    // 0 to 127 gives 0.
    out[i] = static_cast<uint16_t>(((in[0] >> 3) << 11) | ((in[1] >> 3) << 6) |
                                   ((in[2] >> 3) << 1) | (in[3] >> 7));
  }
}

void ccConvertRGBA8888ToRGB565(const unsigned char* in, size_t pixels, uint16_t* out) {
  for (size_t i = 0; i < pixels; ++i, in += 4) {
    out[i] = static_cast<uint16_t>(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
  }
}

void ccConvertRGB888ToRGB565(const unsigned char* in, size_t pixels, uint16_t* out) {
  for (size_t i = 0; i < pixels; ++i, in += 3) {
    out[i] = static_cast<uint16_t>(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
  }
}

void ccConvertRGBA8888ToA8(const unsigned char* in, size_t pixels, unsigned char* out) {
  for (size_t i = 0; i < pixels; ++i) {
    out[i] = in[i * 4 + 3];
  }
}

void ccConvertRGBA8888ToRGB888(const unsigned char* in, size_t pixels, unsigned char* out) {
  for (size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
  }
}

NS_CC_END
