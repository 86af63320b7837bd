// Recording double of the animal manager's part that the breeding builds.

#include "Controller/PetManger.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void PetManger::runCompleteCallBack() {
  gamekit::featureCalls().add("PetManger::runCompleteCallBack");
}

// "breed2(twin, rate bonus, cash, friend's partner, bath)".
void PetManger::breed2(TKIsoNewAnimal*, TKNewAnimal*, int getTwin, const std::string& addRate,
                       int, int sPoints, bool friendPartner, int takeBathe) {
  gamekit::featureCalls().add("PetManger::breed2(" + std::to_string(getTwin) + ", " + addRate +
                              ", " + std::to_string(sPoints) + ", " +
                              (friendPartner ? "friend" : "own") + ", " +
                              std::to_string(takeBathe) + ")");
}

}  // namespace TillKeep
