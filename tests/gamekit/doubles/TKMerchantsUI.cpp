/*
 * Double for the merchant dialog: the shared instance is made once and never freed, and both
 * setters append a formatted entry to one file-local list that resetMerchantsUI empties.
 */
#include "gamekit/doubles/TKMerchantsUI.h"

namespace {
std::vector<std::string> g_calls;
}

namespace gamekit {
const std::vector<std::string>& merchantsUiCalls() { return g_calls; }
void resetMerchantsUI() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKMerchantsUI* TKMerchantsUI::shared() {
  static TKMerchantsUI* s_instance = new TKMerchantsUI();
  return s_instance;
}
void TKMerchantsUI::setType(int type) { g_calls.push_back("type(" + std::to_string(type) + ")"); }
void TKMerchantsUI::setMissionidType(int missionId) {
  g_calls.push_back("mission(" + std::to_string(missionId) + ")");
}

}  // namespace TillKeep
