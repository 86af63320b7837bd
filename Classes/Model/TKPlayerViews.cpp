// The view side of the player: the view class of each map-object type, the
// views the shop and the pets make for a new object, and taking a view off
// the stage.

#include <string>

#include "Model/TKModelRows.h"
#include "Model/TKPastureAnimal.h"
#include "Model/TKPlayer.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Iso/TKisoExpaned.h"

namespace TillKeep {

using engine2d::CCDictionary;
using engine2d::CCString;

// Maps a map-object type to a fresh view. "garbage" and "bad_workshop" share the debris view, and
// any type without a view gives null, which callers must check. Debris, locked space and event
// debris have views here but no model in createTKEntityByType.
TKIsoEntity* TKPlayer::createTKIsoEntityByType(const std::string& type) {
  if (type == "farmland") return TKIsoFarm::create();
  if (type == "pasture") return TKIsoPasture::create();
  if (type == "pethouse") return TKIsoPetHouse::create();
  if (type == "workshop") return TKIsoWorkshop::create();
  if (type == "fruit") return TKIsoFruit::create();
  if (type == "decoration") return TKIsoDecoration::create();
  if (type == "garbage" || type == "bad_workshop") return TKIsoGarbage::create();
  if (type == "LockedSpace") return TKisoExpaned::create();
  if (type == "zoo") return TKIsoNewAnimalHouse::create();
  if (type == "ActivityGarbage") return TKIsoActivityGarbage::create();
  if (type == "fish") return TKIsoFishpond::create();
  return nullptr;  // "government", "wishWell" (placed by its manager), unknown
}

// Builds a view for a building row's type. When the type also has a model, that model holds only
// the row and the item id and is bound to the view before the skin is set. A view whose type has
// no model is returned without initData or initSkin.
TKIsoEntity* TKPlayer::createTKIsoEntityByItemId(int id) {
  TKBuildingDefault* row = TKModelRows::building(id);
  if (row == nullptr) {
    return nullptr;
  }
  const std::string type = TKModelRows::typeOf(row);
  TKIsoEntity* view = createTKIsoEntityByType(type);
  if (view == nullptr) {
    return nullptr;
  }
  TKEntity* model = createTKEntityByType(type);
  if (model == nullptr) {
    return view;
  }
  model->buildingRow = row;
  CCDictionary* entry = CCDictionary::create();
  entry->setObject(CCString::createWithFormat("%d", id), "itemid");
  model->setData(entry);
  view->initData(model);
  view->initSkin();
  return view;
}

// The anchor at (0, 0) makes the view's position its bottom-left corner.
TKIsoEntity* TKPlayer::createTKIsoAnimalByItemId(int id) {
  TKPastureAnimal* model = TKPastureAnimal::create();
  model->setanimalItem(id);
  TKIsoPastureAnimal* view = TKIsoPastureAnimal::create();
  view->initData(0, id, 0, model);
  view->setAnchorPoint(engine2d::CCPoint(0, 0));
  return view;
}

void TKPlayer::removeTKIsoEntity(TKIsoEntity* view, bool removeModel) {
  if (view == nullptr) {
    return;
  }
  view->retain();  // the parent may hold the last reference
  // The model leaves entityList before the view is detached, while getModel still answers; a view
  // without a model is only detached.
  if (removeModel && view->getModel() != nullptr) {
    entityList->removeObject(view->getModel());
  }
  view->removeFromParentAndCleanup(true);
  view->release();
}

TKIsoEntity* TKPlayer::createTKIsoPetByItemId(int id) {
  TKIsoPet* view = TKIsoPet::create();
  view->initCursor(id);
  return view;
}

}  // namespace TillKeep
