#pragma once
// The stage's container of the object being moved (tag 1500; the object dragged out of the shop is its child 1501).

#include "engine2d.h"

namespace TillKeep {

class TKLayerMovable : public engine2d::CCLayer {
 public:
  static TKLayerMovable* create();
  bool init() override;
};

}  // namespace TillKeep
