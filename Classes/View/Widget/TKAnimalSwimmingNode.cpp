/*
 * Plays one looping animation of the "Swimming" skeleton, named from two texts, and does nothing
 * when the base class cannot prepare the skeleton.
 */
#include "View/Widget/TKAnimalSwimmingNode.h"

#include <string>

namespace TillKeep {

TKAnimalSwimmingNode* TKAnimalSwimmingNode::create() {
  return createNode<TKAnimalSwimmingNode>();
}

void TKAnimalSwimmingNode::setState(const char* first, const char* second) {
  const std::string head = first != nullptr ? first : "";
  // For example, ("Walk", "Fast") gives "Walk_Fast". A null text counts as empty, so (null, null)
  // asks for "_".
  const std::string animation =
      head == "Laps" ? head : head + "_" + (second != nullptr ? second : "");
  if (!prepareSkeleton("Swimming", true, kSkeletonTag)) return;
  skeleton->setAnimation(0, animation.c_str(), true);
}

}  // namespace TillKeep
