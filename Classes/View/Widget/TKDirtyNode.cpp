/*
 * Loops the "TheFly" skeleton's "TheFly" animation and ignores the callback it is given.
 */
#include "View/Widget/TKDirtyNode.h"

namespace TillKeep {

TKDirtyNode* TKDirtyNode::create() { return createNode<TKDirtyNode>(); }

void TKDirtyNode::setState(engine2d::CCCallFuncO*) {
  if (!prepareSkeleton("TheFly", true, kSkeletonTag)) return;
  skeleton->setAnimation(0, "TheFly", true);
}

}  // namespace TillKeep
