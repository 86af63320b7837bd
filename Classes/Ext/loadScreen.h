#pragma once
// The loading popup that covers the farm while the game logs in again.

#include "Ext/TKPopup.h"

namespace TillKeep {

class loadScreen : public TKPopup {
 public:
  static loadScreen* shared();
};

}  // namespace TillKeep
