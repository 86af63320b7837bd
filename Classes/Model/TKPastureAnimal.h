#pragma once
// One animal walking in a pasture.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKAnimalDefault;

class TKPastureAnimal : public TKEntity {
 public:
  CREATE_FUNC(TKPastureAnimal);
  bool init() override { return true; }
  /// Binds the animal row of `itemId` and takes the id; an unknown id (or
  /// one of another row class) clears the row and keeps the old item id.
  void setanimalItem(int itemId);

  TKAnimalDefault* animalRow = nullptr;

 protected:
  TKPastureAnimal() = default;
};

}  // namespace TillKeep
