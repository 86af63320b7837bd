#pragma once
// The view of a fixed building of the animal zone.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoUnmoveable2 : public TKIsoEntity {
 public:
  static TKIsoUnmoveable2* create();
  /// Binds the view to the animal-zone building `itemId`.
  virtual void initDataById(int itemId);
};

}  // namespace TillKeep
