#pragma once
// The pests that a random harvest reward may put on the farm.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKHitAnimalMananger {
 public:
  static TKHitAnimalMananger* shared();
  /// May put the pest of the reward {item id: count} on `view`.
  void addAnimal(TKIsoEntity* view, engine2d::CCDictionary* reward);
  /// Restores and saves the pests of the own farm.
  void start();
  void stop();
};

}  // namespace TillKeep
