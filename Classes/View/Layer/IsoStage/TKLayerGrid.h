#pragma once
// The stage's container of the grid overlay (tag 1200).

#include "engine2d.h"

namespace TillKeep {

class TKLayerGrid : public engine2d::CCLayer {
 public:
  static TKLayerGrid* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
};

}  // namespace TillKeep
