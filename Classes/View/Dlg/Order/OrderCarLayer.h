#pragma once
// The truck-order dialog of the order-car building.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKPopup;

class OrderCarLayer : public engine2d::CCObject {
 public:
  static OrderCarLayer* shared();
  /// The building the dialog works for.
  virtual void setbuilding(TKIsoEntity* building);
  /// The dialog as a popup to show, or null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// Enables or disables the deliver button.
  static void updateSendBtnEnable(bool enable);
  /// The dialog's one-second tick (orders coming out of their cool-down).
  static void onGameTick();
  /// The orders that came out of their cool-down, by data id.
  static engine2d::CCDictionary* getAddNewSuc();
};

}  // namespace TillKeep
