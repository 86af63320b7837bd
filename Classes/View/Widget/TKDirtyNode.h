#pragma once
// Flies over a dirty animal, forever.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKDirtyNode : public TKSkeletonNode {
 public:
  static TKDirtyNode* create();
  /// Loops "TheFly"; the callback is not used.
  void setState(engine2d::CCCallFuncO* callback);
};

}  // namespace TillKeep
