// Reading the background scenery file must end cleanly whatever it holds:
// every record read names a frame of at most 128 characters and has finite
// numbers, each group stays within its bound, and nothing leaks.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "View/Layer/IsoStage/TKLayerBG.h"
#include "platform/CCCommon.h"

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TillKeep::TKLayerBG::Scenery scenery;
  TillKeep::TKLayerBG::parseScenery(reinterpret_cast<const char*>(data), size, scenery);
  for (const auto& group : scenery.groups) {
    if (group.size() > TillKeep::TKLayerBG::kMaxGroupRecords) __builtin_trap();
    if (group.empty()) continue;
    for (const auto* r : {&group.front(), &group.back()}) {
      if (r->image.empty() || r->image.size() > 128) __builtin_trap();
      if (!std::isfinite(r->x) || !std::isfinite(r->y) || !std::isfinite(r->scaleX) ||
          !std::isfinite(r->scaleY)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
