#include "gamekit/doubles/TKTAManager.h"

namespace {
int g_removals = 0;
}

namespace gamekit {
int arrowRemovals() { return g_removals; }
void resetTAManager() { g_removals = 0; }
}  // namespace gamekit

namespace TillKeep {

TKTAManager* TKTAManager::shared() {
  static TKTAManager* s_instance = new TKTAManager();
  return s_instance;
}

void TKTAManager::removeArrow() { ++g_removals; }

}  // namespace TillKeep
