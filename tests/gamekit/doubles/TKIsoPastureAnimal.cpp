/*
 * Makes pasture-animal views and notes each one as created; no class name is set. initData stores
 * its kind, item id and slot in the shared record.
 */
#include "View/Iso/TKIsoPastureAnimal.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoPastureAnimal* TKIsoPastureAnimal::create() {
  auto* view = new TKIsoPastureAnimal();
  view->init();
  view->autorelease();
  gamekit::noteViewCreated("TKIsoPastureAnimal");
  return view;
}

void TKIsoPastureAnimal::initData(int kind, int itemId, int slot, TKEntity* model) {
  auto& calls = gamekit::viewCalls();
  calls.animalKind = kind;
  calls.animalItemId = itemId;
  calls.animalSlot = slot;
  // The model is bound last, through the base, which retains it.
  TKIsoEntity::initData(model);
}

}  // namespace TillKeep
