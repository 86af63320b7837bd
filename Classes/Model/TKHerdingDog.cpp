/*
 * Binds the herding dog to animal row 10033 and, when the pet manager has an animal-house view
 * with a model behind it, to that house.
 */
#include "Model/TKHerdingDog.h"

#include "Controller/PetManger.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"

namespace TillKeep {

void TKHerdingDog::setNewAnimal() {
  animalRow = TKModelRows::animal(10033);
  // Without the row, the item id and house are left untouched.
  if (animalRow == nullptr) {
    return;
  }
  itemId = TKModelRows::idOf(animalRow);
  TKIsoNewAnimalHouse* view = PetManger::shared()->getIsoNewAnimalHouse();
  if (view != nullptr) {
    TKNewAnimalHouse* house = view->getHouseModel();
    if (house != nullptr) {
      setHouse(house);
    }
  }
}

}  // namespace TillKeep
