#pragma once
// The view of a pet; also the placement cursor of a pet being bought.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoPet : public TKIsoEntity {
 public:
  static TKIsoPet* create();
  /// Prepares the view as the placement cursor of pet item `itemId`.
  void initCursor(int itemId);
};

}  // namespace TillKeep
