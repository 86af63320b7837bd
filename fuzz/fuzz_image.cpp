// One image decoder (chosen at build time by FUZZ_IMAGE_FORMAT) on untrusted
// bytes: it must fail cleanly or give exactly width x height pixels.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x7FFFFFFF) {
    return 0;
  }
  std::vector<unsigned char> file(data, data + size);
  engine2d::CCImage* image = new engine2d::CCImage();
  if (image->initWithImageData(file.data(), static_cast<int>(file.size()),
                               engine2d::CCImage::FUZZ_IMAGE_FORMAT)) {
    const size_t expected =
        static_cast<size_t>(image->getWidth()) * image->getHeight() * (image->hasAlpha() ? 4 : 3);
    if (image->getDataSize() != expected || image->getData() == nullptr) {
      std::abort();
    }
    volatile unsigned char sink = 0;
    for (size_t i = 0; i < expected; ++i) {
      sink = static_cast<unsigned char>(sink ^ image->getData()[i]);
    }
  }
  image->release();
  return 0;
}
