#include "Model/TKGarbages.h"

#include "Model/TKModelRows.h"

namespace TillKeep {

void TKGarbages::setData(TKPlayerGarbageItemDefault* placement) {
  if (placement == nullptr) {
    return;
  }
  TKModelRows::fillGarbage(this, placement);
}

int TKGarbages::getInputId() {
  return garbageRow == nullptr ? 0 : TKModelRows::firstInputIdOf(garbageRow);
}

}  // namespace TillKeep
