#pragma once
// The isometric projection of the farm stage: a cell's side in iso space and
// the vertical squash of the projection.

namespace TillKeep {

struct IsoStageConstants {
  static constexpr float TILE_SIZE = 32.0f;
  static constexpr int ratio = 2;
};

}  // namespace TillKeep
