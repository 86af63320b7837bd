// Recording double of the TKMsgManager: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKMsgManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKMsgManager* TKMsgManager::shared() {
  static TKMsgManager* s_instance = new TKMsgManager();
  return s_instance;
}
void TKMsgManager::start() { gamekit::featureCalls().add("TKMsgManager::start"); }
void TKMsgManager::stop() { gamekit::featureCalls().add("TKMsgManager::stop"); }

}  // namespace TillKeep
