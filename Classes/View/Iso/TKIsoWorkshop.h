#pragma once
// The view of a workshop on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoWorkshop : public TKIsoEntity {
 public:
  static TKIsoWorkshop* create();
  /// Seconds until the whole production queue is done.
  virtual int getAllProductTotalTime();
};

}  // namespace TillKeep
