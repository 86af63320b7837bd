#pragma once
// The manager of the pets and zoo animals on the farm.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoNewAnimalHouse;

class PetManger {
 public:
  static PetManger* shared();
  /// The animal-house view on the stage, or null.
  TKIsoNewAnimalHouse* getIsoNewAnimalHouse();
  /// Forgets the own pets (a new login follows).
  void clearMyPetData();
  /// The zoo's rates and update times of the load-game record.
  void initRate(engine2d::CCObject* rate);
  void initUpdate(engine2d::CCObject* update);
  /// The mating data of the zoo ("zoos" / "0").
  void parseMateData(engine2d::CCDictionary* mate);
  /// Whistles the zoo animals back into their house (when there is one).
  void pushAnimals();
  /// Starts and stops the animals of the shown farm.
  void start();
  void stop();
  /// Puts the herding dog on the farm.
  void addHerdingdog();
  /// The free-running animals of `kind` that may play at a decoration: those
  /// outside the animal rail (`outsideRail`) or inside it.
  engine2d::CCArray* getCanPlayPetArray(const std::string& kind, bool outsideRail);
  /// The animals that may take a boat ride.
  engine2d::CCArray* getCanPlayBoatArr();
};

}  // namespace TillKeep
