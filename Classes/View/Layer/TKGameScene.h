#pragma once
// The one game scene. Its child with tag 88888 is the game scene layer,
// which holds the farm stage (TKGameIsoStageLayer, tag and z-order 1000) and
// the interface layer (TKGameUILayer, tag and z-order 2000).

#include "engine2d.h"

namespace TillKeep {

class TKGameScene {
 public:
  /// The tag of the game scene layer in the scene.
  static constexpr int kRootLayerTag = 88888;
  /// The scene, made at the first call.
  static engine2d::CCScene* scene();
};

}  // namespace TillKeep
