/*
 * Tracks the occupancy and flags of one map cell. setGrid fixes the cell and takes the walkable
 * and farmland flags from the map areas. setOwner, setexpanedEntity and dispose recompute those
 * flags as the occupying object or patch changes. The tile owns its pets array but not the owner
 * or patch it points to.
 */
#include "Util/Map/TKTile.h"

#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

TKTile::TKTile() {
  pets = engine2d::CCArray::create();
  // create returns an autoreleased array, and the retain keeps it alive until the destructor
  // releases it.
  pets->retain();
}

TKTile::~TKTile() { CC_SAFE_RELEASE(pets); }

void TKTile::setGrid(int column, int row) {
  gridX = column;
  gridY = row;
  mapgridX = column + TKMap::MAPTILE_MIN_X;
  mapgridY = row + TKMap::MAPTILE_MIN_Y;
  isWalkable = TKMap::isWalkableArea(mapgridX, mapgridY);
  isExpaned = TKMap::isFarmLand(mapgridX, mapgridY);
}

void TKTile::setOwner(TKIsoEntity* newOwner) {
  owner = newOwner;
  updateProperties();
}

void TKTile::updateProperties() {
  if (owner == nullptr) {
    isWalkable = TKMap::isWalkableArea(mapgridX, mapgridY);
    return;
  }
  TKEntity* model = owner->getModel();
  // A null model or building row counts as not walkable.
  isWalkable =
      model != nullptr && model->buildingRow != nullptr && model->buildingRow->baseType == "road";
}

void TKTile::setexpanedEntity(TKIsoEntity* patch) {
  expanedEntity = patch;
  if (patch != nullptr) {
    isWalkable = false;
    isExpaned = false;
  } else {
    // Detaching recomputes both flags from the map areas alone, without looking at the owner.
    isWalkable = TKMap::isWalkableArea(mapgridX, mapgridY);
    isExpaned = TKMap::isFarmLand(mapgridX, mapgridY);
  }
}

void TKTile::addPet(TKIsoEntity* pet) {
  if (pet != nullptr && !pets->containsObject(pet)) {
    pets->addObject(pet);
  }
}

void TKTile::deletePet(TKIsoEntity* pet) {
  // Loops until no entry remains, so an animal added more than once by another path is fully
  // removed.
  while (pet != nullptr && pets->containsObject(pet)) {
    pets->removeObject(pet);
  }
}

// The grid and map coordinates stay. Emptying the array drops its hold on the animals.
void TKTile::dispose() {
  isWalkable = TKMap::isWalkableArea(mapgridX, mapgridY);
  isExpaned = TKMap::isFarmLand(mapgridX, mapgridY);
  owner = nullptr;
  expanedEntity = nullptr;
  pets->removeAllObjects();
}

}  // namespace TillKeep
