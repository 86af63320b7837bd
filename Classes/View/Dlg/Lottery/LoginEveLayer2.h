#pragma once
// The slot machine's lottery dialog.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKPopup;

class LoginEveLayer2 : public engine2d::CCObject {
 public:
  static LoginEveLayer2* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// The building the dialog works for.
  virtual void setTKIsoEntity(TKIsoEntity* building);
};

}  // namespace TillKeep
