#pragma once
// Locks or unlocks scrolling and tapping of the farm map (tutorial scenes).

namespace TillKeep {

class TKTScrollControl {
 public:
  /// Sets the map viewport's movable and touchable flags; nothing while no
  /// viewport is shown.
  static void setScenceTouch(bool movable, bool touchable);
};

}  // namespace TillKeep
