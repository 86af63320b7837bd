#pragma once
// The view of a animal house on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKNewAnimalHouse;

class TKIsoNewAnimalHouse : public TKIsoEntity {
 public:
  static TKIsoNewAnimalHouse* create();

  /// The view's model as an animal house, or null.
  TKNewAnimalHouse* getHouseModel();
};

}  // namespace TillKeep
