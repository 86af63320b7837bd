#pragma once
// The view of the wishing well on the farm stage (a workshop).

#include "View/Iso/TKIsoWorkshop.h"

namespace TillKeep {

class TKIsoWishingWell : public TKIsoWorkshop {
 public:
  static TKIsoWishingWell* create();
};

}  // namespace TillKeep
