// Reading an untrusted gzip file must end cleanly: damaged and cut files give
// -1, and a returned buffer holds exactly the returned length.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/zip_support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader takes a path (zlib's gz file API); a file in memory-backed
  // /dev/shm keeps the per-input write cheap.
  static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/fuzz_gzip_" + std::to_string(getpid()) + ".gz";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  unsigned char* out = nullptr;
  int len = engine2d::ZipUtils::ccInflateGZipFile(path.c_str(), &out);
  if (len > 0) {
    // First and last byte: enough for the sanitizers to check the extent.
    volatile unsigned char sink = out[0];
    sink = static_cast<unsigned char>(sink ^ out[len - 1]);
  }
  std::free(out);
  std::remove(path.c_str());
  return 0;
}
