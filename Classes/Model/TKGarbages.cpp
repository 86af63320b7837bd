/*
 * Fills a debris entity from its placement row, then finds the tool that clears it through the
 * garbage catalogue row named by the placement's item id.
 */
#include "Model/TKGarbages.h"

#include "Model/TKModelRows.h"

namespace TillKeep {

void TKGarbages::setData(TKPlayerGarbageItemDefault* placement) {
  if (placement == nullptr) {
    return;
  }
  dataId = placement->dataid;
  isoX = placement->iso_x;
  isoY = placement->iso_y;
  subType = placement->sub_type;
  isLock = placement->is_lock;
  // When the catalogue has no garbage row for the item id, any row already held is kept.
  if (TKGarbageDefault* kind = TKModelRows::garbage(placement->itemid)) {
    garbageRow = kind;
  }
}

int TKGarbages::getInputId() {
  return garbageRow == nullptr ? 0 : TKModelRows::firstInputIdOf(garbageRow);
}

}  // namespace TillKeep
