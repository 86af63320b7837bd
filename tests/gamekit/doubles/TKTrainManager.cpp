// Recording double of the TKTrainManager: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKTrainManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

// Made on the first call and never deleted.
TKTrainManager* TKTrainManager::shared() {
  static TKTrainManager* s_instance = new TKTrainManager();
  return s_instance;
}
// Read straight from the world doubles; only sethasTrain writes a feature-log entry,
// "TKTrainManager::sethasTrain(1)" or "(0)".
bool TKTrainManager::gethasTrain() { return gamekit::worldDoubles().hasTrain; }
void TKTrainManager::sethasTrain(bool has) {
  gamekit::featureCalls().add(std::string("TKTrainManager::sethasTrain(") + (has ? "1" : "0") + ")");
  gamekit::worldDoubles().hasTrain = has;
}
// The train and station setters log nothing and only overwrite the pointer kept in the world
// doubles.
TKIsoTrain* TKTrainManager::gettrain() { return gamekit::worldDoubles().train; }
void TKTrainManager::settrain(TKIsoTrain* train) { gamekit::worldDoubles().train = train; }
TKIsoUnmoveable* TKTrainManager::getstation() { return gamekit::worldDoubles().station; }
void TKTrainManager::setstation(TKIsoUnmoveable* station) {
  gamekit::worldDoubles().station = station;
}
// Only logs; no flag changes.
void TKTrainManager::addLockedTrain() { gamekit::featureCalls().add("TKTrainManager::addLockedTrain"); }

}  // namespace TillKeep
