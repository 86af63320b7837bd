#pragma once
// The stage's container of every placed map object except roads (tag 1300).

#include "engine2d.h"

namespace TillKeep {

class TKLayerBuilding : public engine2d::CCLayer {
 public:
  static TKLayerBuilding* create();
  bool init() override;
};

}  // namespace TillKeep
