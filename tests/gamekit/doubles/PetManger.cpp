#include "gamekit/doubles/PetManger.h"

#include "gamekit/doubles/FeatureManagers.h"

namespace {
TillKeep::TKIsoNewAnimalHouse* g_house = nullptr;
}  // namespace

namespace gamekit {
void setIsoNewAnimalHouse(TillKeep::TKIsoNewAnimalHouse* view) { g_house = view; }
}  // namespace gamekit

namespace TillKeep {

PetManger* PetManger::shared() {
  static PetManger* s_instance = new PetManger();
  return s_instance;
}

TKIsoNewAnimalHouse* PetManger::getIsoNewAnimalHouse() { return g_house; }

void PetManger::clearMyPetData() { gamekit::featureCalls().add("PetManger::clearMyPetData"); }
void PetManger::initRate(engine2d::CCObject* rate) {
  gamekit::featureCalls().add("PetManger::initRate", rate);
}
void PetManger::initUpdate(engine2d::CCObject* update) {
  gamekit::featureCalls().add("PetManger::initUpdate", update);
}
void PetManger::parseMateData(engine2d::CCDictionary* mate) {
  gamekit::featureCalls().add("PetManger::parseMateData", mate);
}
void PetManger::pushAnimals() { gamekit::featureCalls().add("PetManger::pushAnimals"); }
void PetManger::start() { gamekit::featureCalls().add("PetManger::start"); }
void PetManger::stop() { gamekit::featureCalls().add("PetManger::stop"); }
void PetManger::addHerdingdog() { gamekit::featureCalls().add("PetManger::addHerdingdog"); }

}  // namespace TillKeep
