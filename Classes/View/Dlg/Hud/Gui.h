#pragma once
// The HUD: the counters rewards fly to, the storage notice, the badge of
// newly unlocked shop items and the activity buttons.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class Gui : public engine2d::CCObject {
 public:
  static Gui* shared();

  /// Plays the arrival bump on the counter of the named reward kind.
  void doTargetAction(std::string name);
  /// Shows the storage notice of `type` ("crop", "machine", "trainScore").
  void showStorageLayer(std::string type, int total, int capacity);
  /// Tells the player the storage of `kind` ("crop", "machine") is full.
  void showFullStorageLayer(std::string kind);
  /// Reminds the player that the visit energy is used up.
  void showEnergyRemind();
  /// Shows the badge with the number of the session's unlocked shop items.
  void showUnlockItemTip();
  void hideUnlockItemTip();
  /// Refreshes the activity button `index`.
  void updateActivityBtn(int index, bool flag);
  /// The HUD's tutorial tick (twinkles the button the tutorial names).
  void doOnGameTick();
  /// Shows the player's head picture again.
  void showHeadImg();
  /// The world position of the HUD element rewards of `key` fly to ("exp",
  /// "coin", "point", "storage", "ticket", ...); (0, 0) for another key.
  engine2d::CCPoint getTargetPos(std::string key);
  /// Shows or hides the HUD's button groups; the int has no effect.
  void setButtonsVisible(int unused, bool visible);
};

}  // namespace TillKeep
