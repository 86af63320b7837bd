#pragma once
// Test double of the pet manager: the animal-house view is what the test sets.

#include "Controller/PetManger.h"

namespace gamekit {
/// Not retained; null for a stage without an animal house.
void setIsoNewAnimalHouse(TillKeep::TKIsoNewAnimalHouse* view);
}  // namespace gamekit
