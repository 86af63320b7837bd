// The peddler reads the game server's answer to his search ("ExpressCommand"
// "doSearch"): the offers under "data" -> "selectItem", a list or a
// dictionary keyed "0", "1", ... Any reply text, turned into dictionaries by
// the reply converter, is read as the peddler reads it: every offer kept
// must be a dictionary whose "id", "cnt" and "price" are whole numbers (the
// id names pictures and the package entry of the bought item).

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKPeddlersManager.h"
#include "FuzzScene.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKPeddlersManager;

namespace {

void checkNumber(CCDictionary* offer, const char* key) {
  auto* text = dynamic_cast<CCString*>(offer->objectForKey(key));
  if (text == nullptr || text->m_sString.empty()) __builtin_trap();
  for (char c : text->m_sString) {
    if (c < '0' || c > '9') __builtin_trap();
  }
}

void read(CCDictionary* data) {
  CCArray* offers = TKPeddlersManager::offersAsArray(data->objectForKey("selectItem"));
  for (unsigned int i = 0; i < offers->count(); ++i) {
    auto* offer = dynamic_cast<CCDictionary*>(offers->objectAtIndex(i));
    if (offer == nullptr) __builtin_trap();
    checkNumber(offer, "id");
    checkNumber(offer, "cnt");
    checkNumber(offer, "price");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read, {"data"});
}
