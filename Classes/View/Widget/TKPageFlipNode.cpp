/*
 * Plays the "Page" skeleton's left or right turn at half speed and runs a retained callback once
 * the turn has completed a loop.
 */
#include "View/Widget/TKPageFlipNode.h"

using namespace engine2d;

namespace TillKeep {

TKPageFlipNode* TKPageFlipNode::create() { return createNode<TKPageFlipNode>(); }

TKPageFlipNode::~TKPageFlipNode() { CC_SAFE_RELEASE(m_callback); }

bool TKPageFlipNode::setState(int state, bool loop, CCCallFuncO* callback) {
  m_state = state;
  // Any state other than 0 or 1 plays an empty animation name.
  const std::string animation = state == 0 ? "PageLeft" : state == 1 ? "PageRight" : "";
  if (!prepareSkeleton("Page", true, kCCNodeTagInvalid)) return false;
  skeleton->setAnimationListener(this,
                                 animationStateEvent_selector(TKPageFlipNode::animationStateEvent));
  skeleton->setAnimation(0, animation.c_str(), loop);
  skeleton->timeScale = 0.5f;
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
  return true;
}

void TKPageFlipNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                         spEvent*, int loopCount) {
  // Complete events with a loop count of zero are ignored. Detaching the listener makes the
  // callback run once per setState.
  if (type != SP_ANIMATION_COMPLETE || loopCount <= 0 || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

}  // namespace TillKeep
