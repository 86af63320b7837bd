/*
 * Double for the guide manager with its state in file-local globals: tests seed the animation name
 * and the level-up flag, removals are counted, and the manager's own setter and getter read and
 * write the same name.
 */
#include "gamekit/doubles/TKTAManager.h"

namespace {
int g_removals = 0;
int g_aniRemovals = 0;
std::string g_aniName;
bool g_needLevelUp = false;
}

namespace gamekit {
int arrowRemovals() { return g_removals; }
int aniRemovals() { return g_aniRemovals; }
void setGuideAniName(const std::string& name) { g_aniName = name; }
void setGuideNeedsLevelUp(bool need) { g_needLevelUp = need; }
void resetTAManager() {
  // The reset clears the level-up flag and the animation name as well as both counters.
  g_needLevelUp = false;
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
// Removing the animation also clears its name, so getAniName returns "" until a name is set again.
void TKTAManager::removeAni() {
  ++g_aniRemovals;
  g_aniName.clear();
}
std::string TKTAManager::getAniName() { return g_aniName; }
void TKTAManager::setAniName(std::string name) { g_aniName = std::move(name); }
bool TKTAManager::getneedShowLevelUp() { return g_needLevelUp; }

}  // namespace TillKeep
