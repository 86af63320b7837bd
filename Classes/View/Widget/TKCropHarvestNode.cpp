/*
 * Plays a harvest burst from the "CropHarvest" skeleton at 0.8 speed and runs the caller's
 * retained callback when the burst completes. setState_Crop builds the skeleton once and reuses it
 * afterwards.
 */
#include "View/Widget/TKCropHarvestNode.h"

using namespace engine2d;

namespace TillKeep {

TKCropHarvestNode* TKCropHarvestNode::create() { return createNode<TKCropHarvestNode>(); }

TKCropHarvestNode::TKCropHarvestNode() : m_fileName("CropHarvest") {}

TKCropHarvestNode::~TKCropHarvestNode() { CC_SAFE_RELEASE(m_callback); }

void TKCropHarvestNode::setState_Crop(std::string animationName, bool loop, CCCallFuncO* callback) {
  m_animationName = animationName;
  // A reused skeleton goes back to its setup pose, so no bone pose from the previous burst
  // remains.
  if (skeleton != nullptr) {
    skeleton->setToSetupPose();
  } else {
    TKSkeletonAnimation* built = newSkeleton(m_fileName);
    if (built == nullptr) return;
    adoptSkeleton(built, kCCNodeTagInvalid);
    // The listener is attached only here, on first construction, and the completion handler
    // removes it after running a callback.
    skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKCropHarvestNode::animationStateEvent));
  }
  skeleton->timeScale = 0.8f;
  skeleton->setAnimation(0, animationName.c_str(), loop);
  // A null callback keeps the previous one retained, rather than dropping it.
  if (callback != nullptr) {
    CC_SAFE_RELEASE(m_callback);
    callback->retain();
    m_callback = callback;
  }
}

void TKCropHarvestNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                            spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

}  // namespace TillKeep
