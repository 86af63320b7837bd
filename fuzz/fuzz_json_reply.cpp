// Reading an untrusted server reply must end cleanly: any text gives either
// null or a dictionary whose every value is a string or a dictionary, and
// nothing leaks. The reader runs at its default limits, the ones the game
// uses.

#include <cstddef>
#include <cstdint>

#include "Util/Net/TKJsonReply.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"

namespace {

// Walks the whole tree so that every element is touched at least once.
std::size_t walk(engine2d::CCDictionary* dict, int depth) {
  std::size_t n = 0;
  engine2d::CCDictElement* e = nullptr;
  CCDICT_FOREACH(dict, e) {
    ++n;
    if (auto* child = dynamic_cast<engine2d::CCDictionary*>(e->getObject())) {
      if (depth > 100) __builtin_trap();
      n += walk(child, depth + 1);
    } else if (!dynamic_cast<engine2d::CCString*>(e->getObject())) {
      __builtin_trap();
    }
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine2d::CCDictionary* dict =
      TillKeep::TKJsonReply::parseRetained(reinterpret_cast<const char*>(data), size);
  if (dict) {
    walk(dict, 0);
    dict->release();
  }
  return 0;
}
