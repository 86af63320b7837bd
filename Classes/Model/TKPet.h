#pragma once
// One animal living in a house. It is bound from a pet text
// ("itemId:feedTime:collectTime"); its product is ready "grow_second"
// seconds after the last collection, and only when it was fed since.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKAnimalDefault;
class TKPetBuilding;

class TKPet : public TKEntity {
 public:
  CREATE_FUNC(TKPet);
  ~TKPet() override;

  bool init() override { return true; }
  /// Feeds the animal now; a product is then pending.
  virtual void eatFood();
  /// Seconds until the product is ready; 0 once it is.
  virtual int getRemainHarvestTime();

  /// Binds the pet from its text, as slot `slot` of `house`.
  void setPet(const std::string& petText, int slot, TKPetBuilding* house);
  /// Collects the product now and starts the next cycle.
  void harvest();
  bool isHarvestable();
  void setupdatetime(int time) { updateTime = time; }
  /// "<item id>:<slot>".
  std::string getPetId();
  /// Binds the animal row of `itemId`.
  void setanimalItem(int itemId);

  TKPetBuilding* petHouse = nullptr;
  bool hasProduct = false;
  TKAnimalDefault* animalRow = nullptr;
  int feedTime = 0;
  int collectTime = 0;

 protected:
  TKPet();
  void setHouse(TKPetBuilding* house);
  int growSeconds();
};

}  // namespace TillKeep
