#pragma once
// The stage's container of free-moving animated objects and effects (tag 1400).

#include "engine2d.h"

namespace TillKeep {

class TKLayerAnimation : public engine2d::CCLayer {
 public:
  static TKLayerAnimation* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
};

}  // namespace TillKeep
