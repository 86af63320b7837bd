#pragma once
// The farm's herding dog: a pet bound to animal 10033 that never produces.

#include "Model/TKPet.h"

namespace TillKeep {

class TKHerdingDog : public TKPet {
 public:
  CREATE_FUNC(TKHerdingDog);

  bool init() override { return true; }
  /// Always 32767: the dog is never harvestable.
  int getRemainHarvestTime() override { return 32767; }
  /// Binds the dog's row and the animal house on the stage.
  void setNewAnimal();

 protected:
  TKHerdingDog() = default;
};

}  // namespace TillKeep
