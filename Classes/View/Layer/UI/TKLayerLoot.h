#pragma once
// A container of the interface layer for loot and flying rewards (tags 2500, 2501).

#include "engine2d.h"

namespace TillKeep {

class TKLayerLoot : public engine2d::CCLayer {
 public:
  static TKLayerLoot* create();
  bool init() override;
};

}  // namespace TillKeep
