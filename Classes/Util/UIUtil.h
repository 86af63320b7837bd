#pragma once
// Interface helpers: the UI containers of the game scene by tag.

#include "engine2d.h"

namespace TillKeep {

class UIUtil {
 public:
  /// The UI layer's container of `tag` (2400 popups, 2500 loot, ...); null
  /// when the game scene is not shown.
  static engine2d::CCNode* getContainerByTag(int tag);
};

}  // namespace TillKeep
