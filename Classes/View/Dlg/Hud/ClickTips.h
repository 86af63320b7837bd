#pragma once
// The tap menu over a map object.

#include "engine2d.h"

namespace TillKeep {

class ClickTips : public engine2d::CCObject {
 public:
  static ClickTips* shared();
  /// The menu's tutorial tick (twinkles the button the tutorial names).
  void doOnGameTick();
};

}  // namespace TillKeep
