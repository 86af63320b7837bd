// The monkey thief reads the game server's answer to "MonkeyCommand": the
// reward under "data" -> "rewards" ("type" with "items" "id:count", "points"
// or "coin"). Any reply text, turned into dictionaries by the reply
// converter, is read as the monkey reads it: the icon must be an item id
// (digits) or nothing, and what flies must be whole positive amounts of an
// item id, cash or coins.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "View/Iso/TKIsoMonkey.h"
#include "engine2d.h"

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKIsoMonkey;

namespace {

bool digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void checkAmount(engine2d::CCObject* value) {
  auto* text = dynamic_cast<CCString*>(value);
  if (text == nullptr || !digits(text->m_sString)) __builtin_trap();
}

void read(CCDictionary* reward) {
  const std::string icon = TKIsoMonkey::rewardIcon(reward);
  if (!icon.empty() && !digits(icon)) __builtin_trap();
  CCDictionary* fly = TKIsoMonkey::rewardFly(reward);
  if (fly == nullptr) return;
  if (fly->count() != 1) __builtin_trap();
  if (auto* package = dynamic_cast<CCDictionary*>(fly->objectForKey("packageReward"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(package, element) {
      if (!digits(element->getStrKey())) __builtin_trap();
      checkAmount(element->getObject());
    }
    return;
  }
  engine2d::CCObject* amount = fly->objectForKey("points");
  checkAmount(amount != nullptr ? amount : fly->objectForKey("coin"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read, {"data", "rewards"});
}
