#pragma once
// The full-screen backdrop behind a popup: type 0 is a black veil fading to
// opacity 150 in 0.2 s; any other type is the same veil with a round clear
// window in the middle and decorative pictures along the top and bottom.

#include "engine2d.h"

namespace TillKeep {

class TKRoundnessLayer : public engine2d::CCLayer {
 public:
  static TKRoundnessLayer* create(int type);
  bool initWithType(int type);

  static constexpr int kVeilOpacity = 150;
};

}  // namespace TillKeep
