#pragma once
// The base of the hand-written dialogs. A dialog in the game controller's
// enter-frame queue gets onEnterFrame every frame.

#include "Ext/TKPopup.h"

namespace TillKeep {

class GameUIFactory : public TKPopup {
 public:
  /// The dialog's per-frame tick; the base does nothing.
  virtual void onEnterFrame();
};

}  // namespace TillKeep
