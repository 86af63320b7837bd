// Recording doubles of the animal manager's parts that the breeding and the
// herding dog build.

#include "Controller/PetManger.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void PetManger::addHerdingdog() { gamekit::featureCalls().add("PetManger::addHerdingdog"); }
void PetManger::runCompleteCallBack() {
  gamekit::featureCalls().add("PetManger::runCompleteCallBack");
}

}  // namespace TillKeep
