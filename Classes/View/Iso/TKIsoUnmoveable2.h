#pragma once
// The view of a fixed building of the animal zone.

#include "Util/Map/GridPoint.h"
#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoUnmoveable2 : public TKIsoEntity {
 public:
  static TKIsoUnmoveable2* create();
  /// Binds the view to the animal-zone building `itemId`.
  virtual void initDataById(int itemId);
  /// The laps track (200035) hears of every touch that ends on the farm,
  /// with the cell under it.
  virtual void doLapsAction(const GridPoint& cell);
};

}  // namespace TillKeep
