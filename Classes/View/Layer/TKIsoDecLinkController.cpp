/*
 * Groups link decorations by building row id and picks each one's skin from whether a partner of
 * the same name stands three cells away towards lower y, lower x, or both. grid_judge decides this
 * from the player's entity models and tile_judge from tile owners. A linked piece claims the two
 * cells between it and its partner by becoming their tile owner through setIsoTile.
 * deleteIsoEntity re-skins and re-claims for the rest of the group, and stop releases every group.
 */
#include "View/Layer/TKIsoDecLinkController.h"

#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoDecoration.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// The partner stands this many cells away; the cells before it are taken.
const int kLinkDistance = 3;

TKBuildingDefault* rowOf(TKIsoEntity* entity) {
  if (entity == nullptr || entity->getModel() == nullptr) {
    return nullptr;
  }
  return entity->getModel()->buildingRow;
}

TKTile* tileAt(int x, int y) { return TKTileManager::shared()->getTile(x, y, 1); }

// Does the cell (cx, cy) lie on the segment of cells from (x, y) running
// `length` cells along x (alongX) or along y?
bool onSegment(int cx, int cy, int x, int y, int length, bool alongX) {
  if (alongX) {
    return cy == y && cx >= x && cx <= x + length - 1;
  }
  return cx == x && cy >= y && cy <= y + length - 1;
}

}  // namespace

TKIsoDecLinkController* TKIsoDecLinkController::shared() {
  // Created and initialised on the first call only. The function-local static makes that
  // initialisation run once even with concurrent callers.
  static TKIsoDecLinkController* s_instance = [] {
    auto* controller = new TKIsoDecLinkController();
    controller->init();
    return controller;
  }();
  return s_instance;
}

CCArray* TKIsoDecLinkController::getLinkDecorations(int itemId) {
  // find is used instead of operator[] so that a lookup for an unknown id adds no empty entry.
  auto it = m_linkDecorations.find(itemId);
  return it != m_linkDecorations.end() ? it->second : nullptr;
}

void TKIsoDecLinkController::addIsoEntity(TKIsoDecoration* dec) {
  TKBuildingDefault* row = rowOf(dec);
  if (row == nullptr) {
    return;
  }
  // operator[] adds a null slot for a new id, which is then filled with a retained array that stop
  // releases. The decoration is appended without checking for an earlier copy.
  CCArray*& list = m_linkDecorations[row->id];
  if (list == nullptr) {
    list = CCArray::create();
    list->retain();
  }
  list->addObject(dec);
}

void TKIsoDecLinkController::deleteIsoEntity(TKIsoDecoration* dec) {
  TKBuildingDefault* row = rowOf(dec);
  if (row == nullptr) {
    return;
  }
  CCArray* list = getLinkDecorations(row->id);
  if (list == nullptr) {
    return;
  }
  // The piece may go with this removal: the kind's refresh needs only its
  // model and row, which the walk below reads through a held reference.
  dec->retain();
  list->removeObject(dec);
  refreshIsoDec(dec);
  endRefreshIso(dec, false);
  dec->release();
}

// Returns true only when a model of the same name sits exactly at (gx, gy) and no model's first
// row or column covers the two cells between. For a piece at (10, 10) testing towards y, (gx, gy)
// is (10, 7) and the cells between are (10, 8) and (10, 9). A model at (9, 8) with gridWidth 2
// covers x 9 to 10 on row 8, so (10, 8) is hit and the result is false.
bool TKIsoDecLinkController::grid_judge(TKIsoDecoration* dec, int gx, int gy, bool towardsY) {
  TKBuildingDefault* row = rowOf(dec);
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (row == nullptr || player == nullptr || player->entityList == nullptr ||
      player->entityList->count() == 0) {
    return false;
  }
  bool found = false;
  CCArray* list = player->entityList;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* m = dynamic_cast<TKEntity*>(list->objectAtIndex(i));
    if (m == nullptr) {
      break;
    }
    TKBuildingDefault* mRow = m->buildingRow;
    if (mRow == nullptr) {
      continue;
    }
    if (mRow->name == row->name && m->isoX == gx && m->isoY == gy) {
      found = true;
    }
    // Only the first row (towards y) or the first column (towards x) of
    // the model is tested against the two cells between.
    for (int k = 1; k <= 2; ++k) {
      const bool hit = towardsY ? onSegment(gx, gy + k, m->isoX, m->isoY, mRow->gridWidth, true)
                                : onSegment(gx + k, gy, m->isoX, m->isoY, mRow->gridHeight, false);
      if (hit) {
        return false;
      }
    }
  }
  return found;
}

// Counts three conditions: the partner tile is owned by another link decoration of the same name,
// and each of the two tiles between is free or already owned by this piece. Only all three
// together give true.
bool TKIsoDecLinkController::tile_judge(TKTile* tile, TKIsoDecoration* dec, bool towardsY) {
  TKBuildingDefault* row = rowOf(dec);
  if (tile == nullptr || row == nullptr) {
    return false;
  }
  const int tx = tile->getmapgridX();
  const int ty = tile->getmapgridY();
  int count = 0;
  auto* owner = dynamic_cast<TKIsoDecoration*>(tile->getOwner());
  if (owner != nullptr && owner != dec && owner->isLinkIso()) {
    TKBuildingDefault* ownerRow = rowOf(owner);
    if (ownerRow != nullptr && ownerRow->name == row->name) {
      count = 1;
    }
  }
  for (int k = 1; k <= 2; ++k) {
    TKTile* between = towardsY ? tileAt(tx, ty + k) : tileAt(tx + k, ty);
    if (between != nullptr && (between->getOwner() == nullptr || between->getOwner() == dec)) {
      ++count;
    }
  }
  return count == 3;
}

void TKIsoDecLinkController::decIsochangSkin(TKIsoDecoration* dec) {
  if (rowOf(dec) == nullptr) {
    return;
  }
  TKEntity* m = dec->getModel();
  // Skin 3 links both ways, 2 only towards y, 1 only towards x and 0 neither. Each link claims its
  // two cells between.
  const bool a = grid_judge(dec, m->isoX, m->isoY - kLinkDistance, true);
  const bool b = grid_judge(dec, m->isoX - kLinkDistance, m->isoY, false);
  if (a && b) {
    dec->changeSkin(3);
    setIsoTile(true, true, dec, false);
  } else if (a) {
    dec->changeSkin(2);
    setIsoTile(true, false, dec, false);
  } else if (b) {
    dec->changeSkin(1);
    setIsoTile(false, true, dec, false);
  } else {
    dec->changeSkin(0);
  }
}

int TKIsoDecLinkController::skinFromTiles(TKIsoDecoration* dec) {
  TKEntity* m = dec->getModel();
  const bool a = tile_judge(tileAt(m->isoX, m->isoY - kLinkDistance), dec, true);
  const bool b = tile_judge(tileAt(m->isoX - kLinkDistance, m->isoY), dec, false);
  // Uses the same numbering as decIsochangSkin, but reads tile owners instead of models.
  return a && b ? 3 : a ? 2 : b ? 1 : 0;
}

void TKIsoDecLinkController::refreshIsoDec(TKIsoEntity* entity) {
  TKBuildingDefault* row = rowOf(entity);
  if (row == nullptr) {
    return;
  }
  CCArray* list = getLinkDecorations(row->id);
  if (list == nullptr) {
    return;
  }
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* d = dynamic_cast<TKIsoDecoration*>(list->objectAtIndex(i));
    // Invisible pieces keep their current skin here.
    if (d == nullptr || d->getModel() == nullptr || !d->isVisible()) {
      continue;
    }
    d->changeSkin(skinFromTiles(d));
  }
}

void TKIsoDecLinkController::endRefreshIso(TKIsoEntity* entity, bool release) {
  TKBuildingDefault* row = rowOf(entity);
  if (row == nullptr) {
    return;
  }
  CCArray* list = getLinkDecorations(row->id);
  if (list == nullptr) {
    return;
  }
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* d = dynamic_cast<TKIsoDecoration*>(list->objectAtIndex(i));
    if (d == nullptr || d->getModel() == nullptr) {
      continue;
    }
    // Claims tiles again for each piece that still links. Skin 0 changes no tiles.
    switch (skinFromTiles(d)) {
      case 3:
        setIsoTile(true, true, d, release);
        break;
      case 2:
        setIsoTile(true, false, d, release);
        break;
      case 1:
        setIsoTile(false, true, d, release);
        break;
      default:
        break;
    }
  }
}

void TKIsoDecLinkController::setIsoTile(bool linkY, bool linkX, TKIsoEntity* entity, bool release) {
  if (entity == nullptr || entity->getModel() == nullptr) {
    return;
  }
  // With release set, the cells get no owner; otherwise the entity owns them. They lie one and two
  // steps towards lower y and/or lower x, the same cells tile_judge tests from the partner's side.
  TKIsoEntity* owner = release ? nullptr : entity;
  const int x = entity->getModel()->isoX;
  const int y = entity->getModel()->isoY;
  for (int k = 1; k <= 2; ++k) {
    if (linkY) {
      if (TKTile* tile = tileAt(x, y - k)) {
        tile->setOwner(owner);
      }
    }
    if (linkX) {
      if (TKTile* tile = tileAt(x - k, y)) {
        tile->setOwner(owner);
      }
    }
  }
}

void TKIsoDecLinkController::stop() {
  // After this, every lookup returns nullptr until addIsoEntity builds a new group.
  for (auto& entry : m_linkDecorations) {
    entry.second->removeAllObjects();
    entry.second->release();
  }
  m_linkDecorations.clear();
}

}  // namespace TillKeep
