#pragma once
// The base of the game's dialogs. A dialog in the game controller's game
// tick queue gets onGameTick once a second.

#include "engine2d.h"

namespace TillKeep {

class TKPopup : public engine2d::CCLayer {
 public:
  /// The dialog's one-second tick; the base does nothing.
  virtual void onGameTick();
};

}  // namespace TillKeep
