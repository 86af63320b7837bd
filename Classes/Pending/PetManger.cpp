// Stand-in until the real class lands.

#include "Controller/PetManger.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

PetManger* PetManger::shared() {
  static PetManger* s_instance = new PetManger();
  return s_instance;
}
TKIsoNewAnimalHouse* PetManger::getIsoNewAnimalHouse() { return nullptr; }
void PetManger::clearMyPetData() { pendingFeature("pets"); }
void PetManger::initRate(engine2d::CCObject*) { pendingFeature("pets"); }
void PetManger::initUpdate(engine2d::CCObject*) { pendingFeature("pets"); }
void PetManger::parseMateData(engine2d::CCDictionary*) { pendingFeature("pets"); }
void PetManger::pushAnimals() { pendingFeature("pets"); }
void PetManger::start() { pendingFeature("pets"); }
void PetManger::stop() {}
void PetManger::addHerdingdog() { pendingFeature("pets"); }
engine2d::CCArray* PetManger::getCanPlayPetArray(const std::string&, bool) { return nullptr; }
engine2d::CCArray* PetManger::getCanPlayBoatArr() { return nullptr; }

}  // namespace TillKeep
