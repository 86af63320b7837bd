// Developer panel action for breeding, until the breeding dialog offers it:
// the first zoo animal that may mate is mated with its first partner.

#include "Controller/PetManger.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "View/Iso/TKIsoNewAnimal.h"

namespace TillKeep {

void addDevPanelZooEntries() {
  TKDevPanel::addEntry("Zoo", "Mate two animals", [] {
    PetManger* pets = PetManger::shared();
    engine2d::CCArray* views = pets->getMyPetArray();
    for (unsigned int i = 0; i < views->count(); ++i) {
      auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
      TKNewAnimal* animal = view != nullptr ? view->getNewAnimal() : nullptr;
      if (animal == nullptr || !animal->canBreed()) continue;
      engine2d::CCArray* partners =
          pets->getMatablePetArray(TKModelRows::breedOf(animal->animalRow), animal->getPetId());
      if (partners->count() == 0) continue;
      pets->breed2(view, static_cast<TKNewAnimal*>(partners->objectAtIndex(0)), 0, "", 0, 0, false,
                   0);
      return;
    }
    engine2d::CCLog("developer panel: no two zoo animals may mate");
  });
}

}  // namespace TillKeep
