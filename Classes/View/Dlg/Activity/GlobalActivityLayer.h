#pragma once
// The board of the server-wide activities.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKPopup;

class GlobalActivityLayer : public engine2d::CCObject {
 public:
  static GlobalActivityLayer* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// The building the dialog works for.
  virtual void setBuilding(TKIsoEntity* building);
};

}  // namespace TillKeep
