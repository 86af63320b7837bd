#include "gamekit/doubles/PetManger.h"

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

}  // namespace TillKeep
