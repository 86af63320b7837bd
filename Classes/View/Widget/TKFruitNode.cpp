/*
 * Shows a fruit tree's growth stage by playing, once, an animation of the skeleton `name` whose
 * name is `name` plus a stage suffix.
 */
#include "View/Widget/TKFruitNode.h"

namespace TillKeep {

TKFruitNode* TKFruitNode::create() { return createNode<TKFruitNode>(); }

void TKFruitNode::setState(std::string name, int state) {
  static const char* const kSuffixes[] = {"", "_1", "_2", "_3", "_1HALF", "_2HALF", "_3HALF"};
  m_fileName = name;
  m_state = state;
  // For example, name "Apple" with state 5 gives "Apple_2HALF", and state 0 or 9 gives plain
  // "Apple".
  const std::string animation = name + (state >= 1 && state <= 6 ? kSuffixes[state] : "");
  if (!prepareSkeleton(name, true, kSkeletonTag)) return;
  skeleton->setAnimation(0, animation.c_str(), false);
}

}  // namespace TillKeep
