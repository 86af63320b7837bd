// Stand-in until the real class lands.

#include "Controller/TKMineManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

namespace {
// Being file-level globals, these three flags are shared by every instance; they start false and
// keep their value between calls.
bool g_hasMine = false;
bool g_hasWishWell = false;
bool g_neighborHasWishWell = false;
}  // namespace

TKMineManager* TKMineManager::shared() {
  static TKMineManager* s_instance = new TKMineManager();
  return s_instance;
}
// Each getter returns what its setter last stored, or false before any set.
bool TKMineManager::getHasMine() { return g_hasMine; }
void TKMineManager::setHasMine(bool has) { g_hasMine = has; }
bool TKMineManager::getHasWishWill() { return g_hasWishWell; }
void TKMineManager::setHasWishWill(bool has) { g_hasWishWell = has; }
bool TKMineManager::getNeiborHasWishWill() { return g_neighborHasWishWell; }
void TKMineManager::setNeiborHasWishWill(bool has) { g_neighborHasWishWell = has; }
// Adding a locked mine or well only passes a feature name and leaves the flags unchanged.
void TKMineManager::addLockedMine() { pendingFeature("mine"); }
void TKMineManager::addLockedWishWell() { pendingFeature("wishing well"); }

}  // namespace TillKeep
