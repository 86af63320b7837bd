// WebP decoding through libwebp: always RGBA with straight (not
// premultiplied) alpha.

#include <webp/decode.h>

#include <new>

#include "platform/CCImage.h"
#include "platform/linux/CCImageCommon.h"

NS_CC_BEGIN

bool CCImage::_initWithWebpData(void* pData, int nDataLen) {
  if (pData == nullptr || nDataLen <= 0) {
    return false;
  }
  const uint8_t* data = static_cast<const uint8_t*>(pData);
  const size_t length = static_cast<size_t>(nDataLen);

  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) {
    return false;
  }
  if (WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK) {
    return false;
  }
  const int width = config.input.width;
  const int height = config.input.height;
  // The dimensions are checked before the buffer size is computed from them; dimensionsAllowed
  // from the shared image helpers sets the upper limit.
  if (width <= 0 || height <= 0 ||
      !image_detail::dimensionsAllowed(static_cast<unsigned int>(width),
                                       static_cast<unsigned int>(height))) {
    return false;
  }

  // Four bytes per RGBA pixel, with rows packed tightly: a 3 by 2 image gives a stride of 12 and a
  // size of 24.
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t size = stride * static_cast<size_t>(height);
  unsigned char* pixels = new (std::nothrow) unsigned char[size];
  if (pixels == nullptr) {
    return false;
  }
  config.options.use_threads = 0;
  config.output.colorspace = MODE_RGBA;
  // The decoder writes into this buffer instead of allocating its own, so the buffer stays owned
  // here and is deleted on failure.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels;
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = size;
  if (WebPDecode(data, length, &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    delete[] pixels;
    return false;
  }
  // With external memory set, libwebp leaves the pixels alone here, and ownership passes to
  // adoptPixels.
  WebPFreeDecBuffer(&config.output);
  adoptPixels(pixels, static_cast<unsigned int>(width), static_cast<unsigned int>(height), true,
              false);
  return true;
}

NS_CC_END
