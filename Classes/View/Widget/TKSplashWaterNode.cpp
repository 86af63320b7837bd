/*
 * Plays the one-shot water splash and hands its completion to a retained callback, which the
 * destructor releases.
 */
#include "View/Widget/TKSplashWaterNode.h"

using namespace engine2d;

namespace TillKeep {

TKSplashWaterNode* TKSplashWaterNode::create() { return createNode<TKSplashWaterNode>(); }

TKSplashWaterNode::~TKSplashWaterNode() { CC_SAFE_RELEASE(m_callback); }

void TKSplashWaterNode::setState(CCCallFuncO* callback) {
  if (!prepareSkeleton("Waterlines", true, kSkeletonTag)) return;
  if (callback != nullptr) {
    // Without a callback the listener is left as it was.
    skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKSplashWaterNode::animationStateEvent));
  }
  skeleton->setAnimation(0, "Waterlines", false);
  if (callback != nullptr) {
    // A new callback replaces the stored one; a null one keeps the previous callback.
    CC_SAFE_RELEASE(m_callback);
    callback->retain();
    m_callback = callback;
  }
}

void TKSplashWaterNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                            spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  // Cleared before running, so the callback fires once per splash; a later setState with a
  // callback attaches the listener again.
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

}  // namespace TillKeep
