// Stand-ins until the zoo animals and their breeding land: no zoo animal is
// made, and a mating never starts.

#include "Controller/PetManger.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoNewAnimal* PetManger::addNewAnimal(const std::string&, int, TKPetBuilding*, bool, bool,
                                        bool) {
  pendingFeature("zoo animals");
  return nullptr;
}
void PetManger::runCompleteCallBack() { pendingFeature("breeding"); }

}  // namespace TillKeep
