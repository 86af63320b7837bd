/*
 * Starts a caller-named animation on a caller-named skeleton file and keeps both names. A zero
 * delay leaves the skeleton's current delay unchanged.
 */
#include "View/Widget/TKBuildingSpineNode.h"

namespace TillKeep {

TKBuildingSpineNode* TKBuildingSpineNode::create() { return createNode<TKBuildingSpineNode>(); }

void TKBuildingSpineNode::setState(std::string fileName, std::string animationName, float delay,
                                   bool loop) {
  m_fileName = fileName;
  m_animationName = animationName;
  if (!prepareSkeleton(fileName, false, engine2d::kCCNodeTagInvalid)) return;
  if (delay != 0) skeleton->delay = delay;
  spTrackEntry* entry = skeleton->setAnimation(0, animationName.c_str(), loop);
  // Only an entry whose lastTime is zero or below is moved to 0.5, and a null entry is skipped.
  if (entry != nullptr && entry->lastTime <= 0) entry->lastTime = 0.5f;
}

}  // namespace TillKeep
