/*
 * Builds the "sevenDog" skeleton on the first setState and adopts it; later calls reset it to the
 * setup pose, and every call starts the animation of the same name, looping when asked.
 */
#include "View/Dlg/SevenDaysReward/SevenDogNode.h"

using namespace engine2d;

namespace TillKeep {

SevenDogNode* SevenDogNode::create() { return createNode<SevenDogNode>(); }

SevenDogNode::SevenDogNode() : m_name("sevenDog") {}

bool SevenDogNode::init() { return true; }

void SevenDogNode::setState(bool loop) {
  if (skeleton == nullptr) {
    TKSkeletonAnimation* built = newSkeleton(m_name, 1.0f);
    if (built == nullptr) return;
    adoptSkeleton(built, kSkeletonTag);
  } else {
    skeleton->setToSetupPose();
  }
  skeleton->setAnimation(0, m_name.c_str(), loop);
}

}  // namespace TillKeep
