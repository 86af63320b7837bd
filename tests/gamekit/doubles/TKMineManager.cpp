// Recording double of the TKMineManager: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKMineManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

// Made on the first call and never deleted, so every call returns the same instance.
TKMineManager* TKMineManager::shared() {
  static TKMineManager* s_instance = new TKMineManager();
  return s_instance;
}
// The getters read the world doubles directly, so a test can preset hasMine without the setter and
// without a logged call.
bool TKMineManager::getHasMine() { return gamekit::worldDoubles().hasMine; }
// Logs first, then stores; the argument is written as 1 or 0, so setHasMine(true) logs
// "TKMineManager::setHasMine(1)".
void TKMineManager::setHasMine(bool has) {
  gamekit::featureCalls().add(std::string("TKMineManager::setHasMine(") + (has ? "1" : "0") + ")");
  gamekit::worldDoubles().hasMine = has;
}
// Backed by worldDoubles().hasWishWell; the logged text keeps the member name as written.
bool TKMineManager::getHasWishWill() { return gamekit::worldDoubles().hasWishWell; }
void TKMineManager::setHasWishWill(bool has) {
  gamekit::featureCalls().add(std::string("TKMineManager::setHasWishWill(") + (has ? "1" : "0") +
                              ")");
  gamekit::worldDoubles().hasWishWell = has;
}
// The neighbour flag has its own storage, neighborHasWishWell, so setting one well flag leaves the
// other unchanged.
bool TKMineManager::getNeiborHasWishWill() { return gamekit::worldDoubles().neighborHasWishWell; }
void TKMineManager::setNeiborHasWishWill(bool has) {
  gamekit::featureCalls().add(std::string("TKMineManager::setNeiborHasWishWill(") +
                              (has ? "1" : "0") + ")");
  gamekit::worldDoubles().neighborHasWishWell = has;
}
// Both locked-item calls only log and change no flag in the world doubles.
void TKMineManager::addLockedMine() { gamekit::featureCalls().add("TKMineManager::addLockedMine"); }
void TKMineManager::addLockedWishWell() { gamekit::featureCalls().add("TKMineManager::addLockedWishWell"); }

}  // namespace TillKeep
