// Bitmap-font descriptions (".fnt") are outside input: any text must parse
// to a configuration without crashing, and looking up what it defined must
// end cleanly. The per-input work is the parse and the lookups; the label's
// layout of extreme values is covered by the label tests.

#include <cstdint>
#include <set>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCLabelBMFont.h"
#include "platform/CCCommon.h"

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine2d;
  CCPoolManager::sharedPoolManager()->push();
  CCBMFontConfiguration* config = new CCBMFontConfiguration();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::set<unsigned int>* chars = config->parseConfigText(text, "fuzz/font.fnt");
  if (chars != nullptr) {
    // Lookups of every id the text defined, and of kerning pairs among them.
    unsigned int previous = 0xFFFF;
    for (unsigned int id : *chars) {
      config->getFontDef(id);
      config->getKerningAmount(static_cast<unsigned short>(previous),
                               static_cast<unsigned short>(id));
      previous = id;
    }
    delete chars;
  }
  config->release();
  CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
