#pragma once
// While the newbie tutorial runs, only the taps its current step asks for
// reach the game: the filter sits in front of every other touch handler and
// swallows a touch that starts outside what the step points at. What a step
// points at: the tutorial arrow's target on the map (near the arrow's spot,
// or anywhere on the drawn picture of the object it points at: a roof), the HUD button named by
// the click permission "Gui", an open dialog or tap menu. A step that points
// at nothing (a walk, a dialog about to open) leaves every tap free. The
// developer panel's window (F2) always takes its own taps.

#include "engine2d.h"

namespace TillKeep {

class TKTutorialClickFilter : public engine2d::CCObject, public engine2d::CCTouchDelegate {
 public:
  /// Ahead of every handler of the game (dialogs, menus, the developer panel).
  static constexpr int kTouchPriority = -100000;
  /// How far (map points, around the arrow's grid point) a tap still counts
  /// as a tap on what the arrow points at.
  static constexpr float kArrowReach = 160.0f;

  static TKTutorialClickFilter* shared();

  /// Puts the filter in front of the touch handlers (once).
  void enable();
  /// Takes it away; every tap reaches the game again.
  void disable();
  bool isEnabled() const { return enabled; }

  /// Whether a tap starting at `screenPoint` (GL coordinates) reaches the
  /// game now. Always true while disabled or while no newbie tutorial runs.
  bool allows(const engine2d::CCPoint& screenPoint);

  /// Claims (and so swallows) a touch that the current step does not allow.
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch*, engine2d::CCEvent*) override {}
  void ccTouchEnded(engine2d::CCTouch*, engine2d::CCEvent*) override {}
  void ccTouchCancelled(engine2d::CCTouch*, engine2d::CCEvent*) override {}

 private:
  TKTutorialClickFilter() = default;
  bool enabled = false;
};

}  // namespace TillKeep
