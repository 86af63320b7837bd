#pragma once
// The panel that shows how long a map object still needs, with a speed-up
// button priced in cash.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class ProgressBar : public GameUIFactory {
 public:
  /// A new bar (autoreleased), or null.
  static ProgressBar* create();

  /// The map object whose time it shows (not retained).
  TKIsoEntity* entity = nullptr;
  /// The item id of the object's configuration row.
  int itemId = 0;
};

}  // namespace TillKeep
