#pragma once
// The circus dialog.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TKNewCircusLayer : public engine2d::CCObject {
 public:
  static TKNewCircusLayer* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep
