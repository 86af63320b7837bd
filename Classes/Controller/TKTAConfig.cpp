/*
 * Keeps one process-wide dictionary of tutorial click permissions, made and initialised on first
 * use and retained for the life of the process. setAction splits a comma text into a key and a
 * value and stores the value as a string; getActionState reads it back.
 */
#include "Controller/TKTAConfig.h"

#include <vector>

namespace TillKeep {

TKTAConfig* TKTAConfig::shared() {
  static TKTAConfig* s_config = [] {
    auto* config = new TKTAConfig();
    config->init();
    return config;
  }();
  return s_config;
}

TKTAConfig::TKTAConfig() {
  actionDict = engine2d::CCDictionary::create();
  // create returns an autoreleased dictionary; the retain keeps it past the current frame, and the
  // destructor's release balances it.
  actionDict->retain();
}

TKTAConfig::~TKTAConfig() { CC_SAFE_RELEASE(actionDict); }

void TKTAConfig::setAction(std::string text) {
  if (text.empty()) return;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // Example: "ShopUI,1,2" gives parts "ShopUI", "1" and "2". A text without a comma gives a
    // single part, which is then rejected.
    parts.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string value;
  if (parts.size() == 2) {
    value = parts[1];
  } else if (parts.size() == 3) {
    // The third field is joined back on, so the value keeps its comma.
    value = parts[1] + "," + parts[2];
  } else {
    return;
  }
  // A second call with the same key replaces the earlier value.
  actionDict->setObject(engine2d::CCString::create(value), parts[0]);
}

std::string TKTAConfig::getActionState(std::string key) {
  auto* value = dynamic_cast<engine2d::CCString*>(actionDict->objectForKey(key));
  // Both an absent key and a non-string value cast to null, so both read "-1".
  return value == nullptr ? std::string("-1") : std::string(value->getCString());
}

}  // namespace TillKeep
