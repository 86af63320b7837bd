// Downloaded avatar pictures: any bytes from the network either decode into
// a picture of bounded size or are refused, without reading past the input.

#include <cstdint>
#include <vector>

#include "Ext/webimage/TKUrlImage.h"
#include "platform/CCCommon.h"

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> body(reinterpret_cast<const char*>(data),
                         reinterpret_cast<const char*>(data) + size);
  TillKeep::TKUrlImage* image = new TillKeep::TKUrlImage();
  if (image->decode(body)) {
    // Touch the ends of the pixels rather than every byte.
    volatile unsigned char sink = image->getData()[0];
    sink = sink + image->getData()[image->getDataSize() - 1];
    (void)sink;
  }
  image->release();
  return 0;
}
