// Reading one member of an untrusted zip archive must end cleanly: damaged,
// cut or lying archives give null, and a returned buffer holds exactly the
// returned size. The archive is read from memory (the same member reader as
// the file path, without a file write and the reads of minizip's stdio
// layer per input, which took most of the time).

#include <cstdint>

#include "platform/CCFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The seeds hold members with these names.
  for (const char* member : {"a.txt", "dir/b.bin", "missing"}) {
    unsigned long length = 0;
    unsigned char* out = engine2d::CCFileUtils::getFileDataFromZipData(data, size, member, &length);
    if (out != nullptr) {
      volatile unsigned char sink = 0;
      for (unsigned long i = 0; i < length; ++i) {
        sink = static_cast<unsigned char>(sink ^ out[i]);
      }
    }
    delete[] out;
  }
  return 0;
}
