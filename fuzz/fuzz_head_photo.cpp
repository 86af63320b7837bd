// The head-photo maker's reader of a picture file the player picks: any
// bytes, written to a file, are decoded (JPEG, PNG and the other kinds the
// image reader knows), scaled and cropped. A picture it accepts always comes
// out as a readable 90 x 90 JPEG; anything else writes nothing usable and
// does no harm.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Support/TKPhotoPicker.h"
#include "engine2d.h"

using TillKeep::TKPhotoPicker;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz_head_photo.XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  const std::string source = dir + "/picked";
  const std::string target = dir + "/photo.jpg";
  FILE* out = fopen(source.c_str(), "wb");
  if (out == nullptr) return 0;
  if (size > 0) fwrite(data, 1, size, out);
  fclose(out);
  remove(target.c_str());
  if (TKPhotoPicker::makeHeadPhoto(source, target)) {
    engine2d::CCImage photo;
    if (!photo.initWithImageFile(target.c_str(), engine2d::CCImage::kFmtJpg)) __builtin_trap();
    if (photo.getWidth() != TKPhotoPicker::kSide || photo.getHeight() != TKPhotoPicker::kSide) {
      __builtin_trap();
    }
  }
  return 0;
}
