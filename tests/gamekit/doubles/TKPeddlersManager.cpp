// Recording double of the peddler manager's start and stop (the rest is in
// ServiceDialogs.cpp): calls go to the feature log.

#include <string>

#include "Controller/TKPeddlersManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

void TKPeddlersManager::start() { gamekit::featureCalls().add("TKPeddlersManager::start"); }
void TKPeddlersManager::stop() { gamekit::featureCalls().add("TKPeddlersManager::stop"); }

}  // namespace TillKeep
