/*
 * Starts the animation named like its skeleton file, and anchors a skeleton at its bottom-right
 * corner on the call that finds none.
 */
#include "View/Widget/TKComSpineNode.h"

namespace TillKeep {

TKComSpineNode* TKComSpineNode::create() { return createNode<TKComSpineNode>(); }

void TKComSpineNode::setState(std::string name, float delay, int animationIndex, bool loop) {
  m_name = name;
  // Any index other than -1 gives an empty animation name.
  const std::string animation = animationIndex == -1 ? name : std::string();
  // This is checked before preparation, so the anchor is set only when no skeleton existed before
  // this call.
  const bool built = skeleton == nullptr;
  if (!prepareSkeleton(name, true, kSkeletonTag)) return;
  if (built) skeleton->setAnchorPoint(engine2d::CCPoint(1, 0));
  if (delay != 0) skeleton->delay = delay;
  skeleton->setAnimation(0, animation.c_str(), loop);
}

}  // namespace TillKeep
