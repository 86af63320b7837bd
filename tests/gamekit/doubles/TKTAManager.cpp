#include "gamekit/doubles/TKTAManager.h"

namespace {
int g_removals = 0;
int g_aniRemovals = 0;
std::string g_aniName;
}

namespace gamekit {
int arrowRemovals() { return g_removals; }
int aniRemovals() { return g_aniRemovals; }
void setGuideAniName(const std::string& name) { g_aniName = name; }
void resetTAManager() {
  g_removals = 0;
  g_aniRemovals = 0;
  g_aniName.clear();
}
}  // namespace gamekit

namespace TillKeep {

TKTAManager* TKTAManager::shared() {
  static TKTAManager* s_instance = new TKTAManager();
  return s_instance;
}

void TKTAManager::removeArrow() { ++g_removals; }
void TKTAManager::removeAni() {
  ++g_aniRemovals;
  g_aniName.clear();
}
std::string TKTAManager::getAniName() { return g_aniName; }

}  // namespace TillKeep
