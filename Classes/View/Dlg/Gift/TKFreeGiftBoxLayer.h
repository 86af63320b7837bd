#pragma once
// The sign-in calendar and free gifts of the free gift box.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKPopup;

class TKFreeGiftBoxLayer : public engine2d::CCObject {
 public:
  static TKFreeGiftBoxLayer* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// The building the dialog works for.
  virtual void setBuilding(TKIsoEntity* building);
};

}  // namespace TillKeep
