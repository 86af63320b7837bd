#pragma once
// The newbie guide of the later feature tutorials: its pointing arrow.

#include "engine2d.h"

namespace TillKeep {

class TKTANewManager : public engine2d::CCObject {
 public:
  static TKTANewManager* shared();
  /// Takes the guide's arrow off the screen.
  void removeArrow();
};

}  // namespace TillKeep
