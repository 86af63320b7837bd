#pragma once
// The monkey thief that visits the farm.

#include "engine2d.h"

namespace TillKeep {

class TKMonkeyManager : public engine2d::CCObject {
 public:
  static TKMonkeyManager* shared();

  /// Keeps a copy of the monkey thief record of the load-game answer (null
  /// accepted).
  void setMonkeyInfo(engine2d::CCDictionary* info);
  /// Places the monkey thief of the own farm, if any.
  void start();
};

}  // namespace TillKeep
