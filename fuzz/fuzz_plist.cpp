// Property lists are outside input (sprite sheets, particle files, the
// file-name lookup table): reading untrusted bytes as a dictionary and as an
// array must end cleanly, and a dictionary that was read must write back to
// XML that reads again.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine2d;
  const char* text = reinterpret_cast<const char*>(data);
  CCPoolManager::sharedPoolManager()->push();
  if (CCDictionary* dict = plist::dictionaryFromXml(text, size)) {
    const std::string xml = plist::dictionaryToXml(dict);
    CCDictionary* again = plist::dictionaryFromXml(xml.data(), xml.size());
    if (again == nullptr || again->count() != dict->count()) {
      std::abort();  // what was written must read back
    }
    again->release();
    dict->release();
  }
  if (CCArray* array = plist::arrayFromXml(text, size)) {
    array->release();
  }
  CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
