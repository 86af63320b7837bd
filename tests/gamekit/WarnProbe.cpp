/*
 * resetWarnLayer installs a listener that turns each warning's dictionary into a map of key text
 * to value text, appended in call order.
 */
#include "gamekit/WarnProbe.h"

namespace {
std::vector<std::map<std::string, std::string>> g_shows;

void record(engine2d::CCDictionary* items) {
  std::map<std::string, std::string> shown;
  if (items != nullptr) {
    engine2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(items, element) {
      auto* text = dynamic_cast<engine2d::CCString*>(element->getObject());
      // Values that are not strings are stored as empty text; a null dictionary still records an
      // empty show.
      shown[element->getStrKey()] = text != nullptr ? text->getCString() : "";
    }
  }
  g_shows.push_back(shown);
}
}  // namespace

namespace gamekit {
const std::vector<std::map<std::string, std::string>>& warnShows() { return g_shows; }
void resetWarnLayer() {
  g_shows.clear();
  TillKeep::TKWarnLayer::setShowListener(record);
}
}  // namespace gamekit
