// Stand-ins until the zoo animals, their breeding and the herding dog land:
// no zoo animal or dog is made, and a mating never starts.

#include "Controller/PetManger.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoNewAnimal* PetManger::addNewAnimal(const std::string&, int, TKPetBuilding*, bool, bool,
                                        bool) {
  pendingFeature("zoo animals");
  return nullptr;
}
void PetManger::addHerdingdog() { pendingFeature("herding dog"); }
void PetManger::runCompleteCallBack() { pendingFeature("breeding"); }

}  // namespace TillKeep
