/*
 * Builds or reuses one skeleton child and plays the idle animation that a state number selects,
 * keeping the state and name it was given.
 */
#include "View/Dlg/Limit/TKLimitNode.h"

using namespace engine2d;

namespace TillKeep {

TKLimitNode* TKLimitNode::create() { return createNode<TKLimitNode>(); }

bool TKLimitNode::init() { return true; }

std::string TKLimitNode::animationOf(int state) {
  if (state == 0) return "Big_Idle_4";
  if (state == 1) return "Big_Idle_2";
  return "";
}

// The name is used only when no skeleton exists yet; an existing one is just reset to its setup
// pose. If building fails, the state and name are still stored.
void TKLimitNode::setState(int state, std::string name, bool loop) {
  m_state = state;
  m_name = name;
  const std::string animation = animationOf(state);
  if (skeleton != nullptr) {
    skeleton->setToSetupPose();
  } else {
    TKSkeletonAnimation* built = newSkeleton(m_name, 1.0f);
    if (built == nullptr) return;
    adoptSkeleton(built, kSkeletonTag);
  }
  if (!animation.empty()) skeleton->setAnimation(0, animation.c_str(), loop);
}

}  // namespace TillKeep
