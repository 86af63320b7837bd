// Reading one member of an untrusted zip archive must end cleanly: damaged,
// cut or lying archives give null, and a returned buffer holds exactly the
// returned size.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/CCFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_zip_" + std::to_string(getpid()) + ".zip";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  // The seeds hold members with these names.
  for (const char* member : {"a.txt", "dir/b.bin", "missing"}) {
    unsigned long length = 0;
    unsigned char* out = files->getFileDataFromZip(path.c_str(), member, &length);
    if (out != nullptr) {
      volatile unsigned char sink = 0;
      for (unsigned long i = 0; i < length; ++i) {
        sink = static_cast<unsigned char>(sink ^ out[i]);
      }
    }
    delete[] out;
  }
  std::remove(path.c_str());
  return 0;
}
