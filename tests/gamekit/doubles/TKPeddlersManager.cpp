// Recording double of the TKPeddlersManager: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKPeddlersManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKPeddlersManager* TKPeddlersManager::shared() {
  static TKPeddlersManager* s_instance = new TKPeddlersManager();
  return s_instance;
}
void TKPeddlersManager::start() { gamekit::featureCalls().add("TKPeddlersManager::start"); }
void TKPeddlersManager::stop() { gamekit::featureCalls().add("TKPeddlersManager::stop"); }

}  // namespace TillKeep
