// Recording doubles of the animal manager's parts that the zoo animals, the
// breeding and the herding dog build.

#include "Controller/PetManger.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

TKIsoNewAnimal* PetManger::addNewAnimal(const std::string& animalString, int, TKPetBuilding*, bool,
                                        bool, bool) {
  gamekit::featureCalls().add("PetManger::addNewAnimal(" + animalString + ")");
  return nullptr;
}
void PetManger::addHerdingdog() { gamekit::featureCalls().add("PetManger::addHerdingdog"); }
void PetManger::runCompleteCallBack() {
  gamekit::featureCalls().add("PetManger::runCompleteCallBack");
}

}  // namespace TillKeep
