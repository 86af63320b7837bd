/*
 * Double for the resource warning: each show turns the item dictionary into a string map and
 * appends it, ignoring the node and both flags.
 */
#include "gamekit/doubles/TKWarnLayer.h"

namespace {
std::vector<std::map<std::string, std::string>> g_shows;
}

namespace gamekit {
const std::vector<std::map<std::string, std::string>>& warnShows() { return g_shows; }
void resetWarnLayer() { g_shows.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKWarnLayer* TKWarnLayer::shared() {
  static TKWarnLayer* s_instance = new TKWarnLayer();
  return s_instance;
}
void TKWarnLayer::show(engine2d::CCNode*, engine2d::CCDictionary* items, bool, bool) {
  std::map<std::string, std::string> shown;
  // A null dictionary still records one empty map, so the number of shows stays right.
  if (items != nullptr) {
    engine2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(items, element) {
      // Values that are not CCString keep their key but are recorded as "".
      auto* text = dynamic_cast<engine2d::CCString*>(element->getObject());
      shown[element->getStrKey()] = text != nullptr ? text->getCString() : "";
    }
  }
  g_shows.push_back(shown);
}

}  // namespace TillKeep
