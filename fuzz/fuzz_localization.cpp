// Language files come with the game but are edited by translators: the
// reader must end cleanly on any bytes, keep or replace the texts, and the
// placeholder filling must end whatever the texts and arguments hold.

#include <cstdint>
#include <string>

#include "Ext/TKLocalization.h"
#include "engine2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine2d::CCLogSetEchoToStderr(false);
    return true;
  }();
  (void)quiet;
  // Read from memory: the same parse as from a file, without one per input.
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  loc->readLocalizationData(reinterpret_cast<const char*>(data), size, "fuzz input");
  volatile size_t sink = 0;
  for (const char* key : {"coin", "points", "k", "a", ""}) {
    sink = sink + std::string(loc->getRawText(key)).size();
    sink = sink + loc->getText(key, "{0}", "{1}{0}", "x", nullptr).size();
    sink = sink + loc->getTextEx(key, "{0}{0}").size();
  }
  // The raw bytes through the decoder and the replacement directly.
  std::string text(reinterpret_cast<const char*>(data), size);
  sink = sink + TillKeep::TKLocalization::decode(text).size();
  TillKeep::TKLocalization::replaceStr(text, "{0}", "{0}{0}", 3);
  sink = sink + text.size();
  return 0;
}
