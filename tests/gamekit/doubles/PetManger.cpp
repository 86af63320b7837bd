// Recording double of the animal manager's part that the breeding builds.

#include "Controller/PetManger.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void PetManger::runCompleteCallBack() {
  gamekit::featureCalls().add("PetManger::runCompleteCallBack");
}

}  // namespace TillKeep
