// Inflating untrusted zlib/gzip data in memory must end (success or error)
// without reading or writing out of bounds, whatever the size hint.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/zip_support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) {
    return 0;
  }
  // The first byte picks a small hint so the buffer growth is exercised.
  const unsigned int hint = 1u + data[0] * 37u;
  std::vector<unsigned char> input(data + 1, data + size);
  unsigned char* out = nullptr;
  unsigned int outLength = 0;
  int err = engine2d::ZipUtils::ccInflateMemoryWithHint(
      input.data(), static_cast<unsigned int>(input.size()), &out, &outLength, hint);
  if (err == 0 && out != nullptr && outLength > 0) {
    // First and last byte: enough for the sanitizers to check the extent.
    volatile unsigned char sink = out[0];
    sink = static_cast<unsigned char>(sink ^ out[outLength - 1]);
  }
  delete[] out;
  return 0;
}
