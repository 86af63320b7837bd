#pragma once
// The football event.

#include "engine2d.h"

namespace TillKeep {

class TKWorldCupController : public engine2d::CCObject {
 public:
  static TKWorldCupController* shared();
  /// True while the football event runs.
  bool bExistWorldCupII();
  /// Whether the HUD shows the football event's button.
  bool bExistWorldCup();
};

}  // namespace TillKeep
