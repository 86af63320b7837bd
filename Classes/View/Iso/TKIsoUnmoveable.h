#pragma once
// The view of a fixed service building.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoUnmoveable : public TKIsoEntity {
 public:
  static TKIsoUnmoveable* create();
  /// Binds the view to the fixed building `itemId` (its cell from the row's
  /// "iso_pos").
  virtual void initDataById(int itemId);
};

}  // namespace TillKeep
