/*
 * Makes animal-house views under the class name TKIsoNewAnimalHouse, notes each one as created,
 * and answers the bound model as a house model.
 */
#include "View/Iso/TKIsoNewAnimalHouse.h"

#include "Model/TKNewAnimalHouse.h"
#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoNewAnimalHouse* TKIsoNewAnimalHouse::create() {
  auto* view = new TKIsoNewAnimalHouse();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoNewAnimalHouse");
  gamekit::noteViewCreated("TKIsoNewAnimalHouse");
  return view;
}

// Gives null when no model is bound or when the model is not a house.
TKNewAnimalHouse* TKIsoNewAnimalHouse::getHouseModel() {
  return dynamic_cast<TKNewAnimalHouse*>(getModel());
}

}  // namespace TillKeep
