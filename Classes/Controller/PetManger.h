#pragma once
// The manager of the pets and zoo animals on the farm.

namespace TillKeep {

class TKIsoNewAnimalHouse;

class PetManger {
 public:
  static PetManger* shared();
  /// The animal-house view on the stage, or null.
  TKIsoNewAnimalHouse* getIsoNewAnimalHouse();
};

}  // namespace TillKeep
