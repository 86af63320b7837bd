// Stand-in until the real class lands.

#include "Controller/TKTrainManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

namespace {
// These three values sit at file scope, so every caller of the getters and setters below sees the
// same train state; they start as false and null.
bool g_hasTrain = false;
TKIsoTrain* g_train = nullptr;
TKIsoUnmoveable* g_station = nullptr;
}  // namespace

// The manager is made on the first call and kept for the rest of the process.
TKTrainManager* TKTrainManager::shared() {
  static TKTrainManager* s_instance = new TKTrainManager();
  return s_instance;
}
// These are plain get and set pairs that store the pointers as given, without checking them.
bool TKTrainManager::gethasTrain() { return g_hasTrain; }
void TKTrainManager::sethasTrain(bool has) { g_hasTrain = has; }
TKIsoTrain* TKTrainManager::gettrain() { return g_train; }
void TKTrainManager::settrain(TKIsoTrain* train) { g_train = train; }
TKIsoUnmoveable* TKTrainManager::getstation() { return g_station; }
void TKTrainManager::setstation(TKIsoUnmoveable* station) { g_station = station; }
// Adds no train; it only calls pendingFeature.
void TKTrainManager::addLockedTrain() { pendingFeature("train"); }

}  // namespace TillKeep
