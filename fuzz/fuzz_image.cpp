// One image decoder (chosen at build time by FUZZ_IMAGE_FORMAT) on untrusted
// bytes: it must fail cleanly or give exactly width x height pixels.

#include <cstdint>
#include <cstdlib>

#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x7FFFFFFF) {
    return 0;
  }
  // The decoders take a non-const pointer but only read it.
  engine2d::CCImage* image = new engine2d::CCImage();
  if (image->initWithImageData(const_cast<uint8_t*>(data), static_cast<int>(size),
                               engine2d::CCImage::FUZZ_IMAGE_FORMAT)) {
    const size_t expected =
        static_cast<size_t>(image->getWidth()) * image->getHeight() * (image->hasAlpha() ? 4 : 3);
    if (image->getDataSize() != expected || image->getData() == nullptr) {
      std::abort();
    }
    // The first and last bytes are enough for the sanitizers to check the
    // buffer's extent; reading every byte cost more than the decoding.
    volatile unsigned char sink = image->getData()[0];
    sink = static_cast<unsigned char>(sink ^ image->getData()[expected - 1]);
  }
  image->release();
  return 0;
}
