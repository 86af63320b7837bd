#pragma once
// The envelope of a reward sent to every player.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKPopup;

class EnvelopeLayer : public engine2d::CCObject {
 public:
  static EnvelopeLayer* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// The building the dialog works for.
  virtual void setBuilding(TKIsoEntity* building);
};

}  // namespace TillKeep
