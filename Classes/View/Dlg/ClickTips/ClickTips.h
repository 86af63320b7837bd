#pragma once
// The tap menu of a map object: the tools and buttons shown over the object
// the player tapped.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class ClickTips : public GameUIFactory {
 public:
  /// The menu; null while the game has none.
  static ClickTips* shared();

  /// Opens the menu for `entity` (its kind, a row id).
  virtual void show(TKIsoEntity* entity, int kind);
  /// Refreshes the tool buttons when `itemId` is one of the menu's tools.
  virtual void refreshClickTipBtn(int itemId);
};

}  // namespace TillKeep
