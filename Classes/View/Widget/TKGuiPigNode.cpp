/*
 * Plays the HUD pig from a skeleton with no child tag, and the animation is named like the
 * skeleton, at reduced speed.
 */
#include "View/Widget/TKGuiPigNode.h"

namespace TillKeep {

TKGuiPigNode* TKGuiPigNode::create() { return createNode<TKGuiPigNode>(); }

void TKGuiPigNode::setState_littlePig(std::string name, bool loop) {
  m_name = name;
  if (!prepareSkeleton(name, true, engine2d::kCCNodeTagInvalid)) return;
  skeleton->timeScale = 0.8f;
  skeleton->setAnimation(0, name.c_str(), loop);
}

}  // namespace TillKeep
