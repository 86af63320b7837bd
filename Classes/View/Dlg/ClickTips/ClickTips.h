#pragma once
// The tap menu of a map object: the tools and buttons shown over the object
// the player tapped.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class ClickTips : public GameUIFactory {
 public:
  /// The menu, made on first use.
  static ClickTips* shared();

  /// Opens the menu for `entity` (its kind, a row id).
  virtual void show(TKIsoEntity* entity, int kind);
  /// Refreshes the tool buttons when `itemId` is one of the menu's tools.
  virtual void refreshClickTipBtn(int itemId);
  /// The menu's tutorial tick (twinkles the button the tutorial names).
  void doOnGameTick();

  // Used by moving objects on the stage.
  /// Opens the rotate menu for an object in move mode (`buttons`: the
  /// button name and its kind).
  virtual void showRotate(TKIsoEntity* entity, engine2d::CCArray* buttons);
  /// Closes the menu.
  virtual void close();
  /// True when the touch lies on one of the menu's buttons.
  virtual bool isTouchInTipButtons(engine2d::CCTouch* touch);
};

}  // namespace TillKeep
