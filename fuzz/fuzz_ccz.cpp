// The CCZ reader on untrusted bytes: header, claimed length and stream are
// all checked; a returned buffer holds exactly the returned length.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/zip_support/ZipUtils.h"

namespace {
struct CCZReader : engine2d::ZipUtils {
  using engine2d::ZipUtils::ccInflateCCZData;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(data, data + size);
  unsigned char* out = nullptr;
  int len = CCZReader::ccInflateCCZData(file.data(), file.size(), &out);
  if (len > 0) {
    // First and last byte: enough for the sanitizers to check the extent.
    volatile unsigned char sink = out[0];
    sink = static_cast<unsigned char>(sink ^ out[len - 1]);
  }
  std::free(out);
  return 0;
}
